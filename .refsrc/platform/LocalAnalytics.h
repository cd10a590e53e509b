#pragma once
// The analytics stand-in: answers its dependency check on the main-thread queue LatencyFrames
// frames later (or never, with NoAnswer), keeps what it was sent in memory for tests, writes each
// entry to the log and, given a data directory, appends it as a JSON line to "analytics.jsonl"
// there (past 1 MiB the file moves to "analytics.jsonl.1", engine::AppendLog). `time` is the wall
// clock's Unix time, `frame` the engine's frame count; `sink` tells the game's layer ("game") from
// the engine's own service ("engine"); `collection` whether collection was on (the engine's service
// has no switch and always collects):
//   {"time": 1767225600, "frame": 12, "event": "LevelStart", "parameters": {"Id": "3"},
//    "sink": "game", "collection": true}
//   {"time": 1767225600, "frame": 12, "screen": "Revive", "sink": "game"}
//   {"time": 1767225600, "frame": 12, "userProperty": "Online", "value": "False"}
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/AppendLog.h"
#include "platform/AnalyticsSettings.h"
#include "platform/IAnalyticsService.h"
#include "platform/MainThreadQueue.h"

namespace platform {

class LocalAnalytics : public IAnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    struct Entry {
        enum class Kind { Event, Screen, UserProperty };
        Kind kind = Kind::Event;
        std::string name;  // event name, screen name or property name
        AnalyticsParameters parameters;
        std::string value;        // a property's value, a screen view's class
        std::string sink;         // "game" or "engine"
        bool collection = false;  // events: whether collection was on
        std::int64_t frame = 0;
    };

    // An empty data directory writes no file.
    LocalAnalytics(const std::filesystem::path& dataDirectory, MainThreadQueue& queue,
                   AnalyticsSettings settings = {});

    void CheckAndFixDependencies(StatusCallback callback) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void LogScreenView(std::string_view screenName, std::string_view screenClass) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEngineEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    AnalyticsSettings& Settings() { return settings_; }
    bool CollectionEnabled() const { return collection_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Events named `name` sent to `sink` ("game", "engine"; empty: either).
    int Count(std::string_view name, std::string_view sink = {}) const;
    void Clear() { entries_.clear(); }
    const std::filesystem::path& FilePath() const { return path_; }
    void SetMaxFileBytes(std::uintmax_t bytes) { maxBytes_ = bytes; }

private:
    void Event(std::string_view name, const AnalyticsParameters& parameters, const char* sink,
               bool collection);
    void Append(const std::string& line) const;

    std::filesystem::path path_;
    MainThreadQueue& queue_;
    AnalyticsSettings settings_;
    std::uintmax_t maxBytes_ = engine::AppendLog::kDefaultMaxBytes;
    bool collection_ = false;
    std::vector<Entry> entries_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
