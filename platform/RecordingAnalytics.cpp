/*
 * Appends events to a list in the order they come, keeps user properties in a map by name, and
 * logs both as they arrive.
 */
#include "platform/RecordingAnalytics.h"

#include "engine/core/Log.h"

namespace platform {

void RecordingAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    events_.push_back({std::string(name), parameters});
    std::string line = "Analytics event " + std::string(name);
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    engine::Log::Info(line);
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    // A later value replaces the earlier one under the same name, so only the log shows both.
    properties_[std::string(name)] = std::string(value);
    engine::Log::Info("Analytics user property " + std::string(name) + "=" + std::string(value));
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
