#pragma once
// Analytics that keeps every event and property in memory (tests read them) and writes each one
// to the log. Stands in until the analytics service is wired up. Given a data directory it also
// appends each one as a JSON line to "analytics.jsonl" there, so a run can be inspected afterwards
// (past 1 MiB the file moves to "analytics.jsonl.1" and a new one starts, engine::AppendLog):
//   {"time": 1700000000, "event": "CarUpgrade", "parameters": {"Id": "3"}}
//   {"time": 1700000000, "userProperty": "Online", "value": "False"}
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/AppendLog.h"
#include "platform/IAnalytics.h"

namespace platform {

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
};

class RecordingAnalytics : public IAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    RecordingAnalytics() = default;
    explicit RecordingAnalytics(const std::filesystem::path& dataDirectory);

    void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& UserProperties() const { return properties_; }
    void Clear();
    // Empty when nothing is written to a file.
    const std::filesystem::path& FilePath() const { return path_; }
    // The size at which the file is rotated (engine::AppendLog::kDefaultMaxBytes).
    void SetMaxFileBytes(std::uintmax_t bytes) { maxBytes_ = bytes; }

private:
    void Append(const std::string& line) const;

    std::filesystem::path path_;
    std::uintmax_t maxBytes_ = engine::AppendLog::kDefaultMaxBytes;
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, std::string, std::less<>> properties_;
};

}  // namespace platform
