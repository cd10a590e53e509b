/*
 * Records each analytics call in memory, as a line in the engine log and, when a data directory
 * was given, as one JSON line appended to a file. Both recording calls build their JSON object and
 * pass it through Dump to Append. Memory is updated first, so a failed file write costs a warning
 * and nothing already recorded.
 */
#include "platform/RecordingAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AppendLog.h"

namespace platform {

namespace {
std::string Dump(const nlohmann::ordered_json& json) {
    // Invalid UTF-8 in a name or value is replaced, where the default handler would throw out of
    // the analytics call. Indent -1 keeps each record on a single line.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

RecordingAnalytics::RecordingAnalytics(const std::filesystem::path& dataDirectory)
    : path_(dataDirectory / kFileName) {}

void RecordingAnalytics::Append(const std::string& line) const {
    // The default constructor leaves the path empty, which means memory and log only.
    if (path_.empty()) return;
    if (!engine::AppendLog::Append(path_, line, maxBytes_))
        engine::Log::Warning("Analytics could not be written to " + path_.string());
}

void RecordingAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    events_.push_back({std::string(name), parameters});
    std::string line = "Analytics event " + std::string(name);
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    engine::Log::Info(line);
    // Parameters keep their order (an array of pairs would too, but an object reads better and
    // names do not repeat within one event).
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json json;
    json["time"] = engine::WallClock::Now();
    json["event"] = std::string(name);
    json["parameters"] = std::move(params);
    Append(Dump(json));
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    // Memory holds just the latest value for a name, while the file gains a line for each call.
    properties_[std::string(name)] = std::string(value);
    engine::Log::Info("Analytics user property " + std::string(name) + "=" + std::string(value));
    nlohmann::ordered_json json;
    json["time"] = engine::WallClock::Now();
    json["userProperty"] = std::string(name);
    json["value"] = std::string(value);
    Append(Dump(json));
}

int RecordingAnalytics::Count(std::string_view name) const {
    int n = 0;
    for (const AnalyticsEvent& e : events_)
        if (e.name == name) ++n;
    return n;
}

void RecordingAnalytics::Clear() {
    events_.clear();
    properties_.clear();
}

}  // namespace platform
