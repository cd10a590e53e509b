/*
 * Turns analytics calls into lines in the engine log, with the text of named events built by a
 * static function that can be used without an instance.
 */
#include "services/EditorAnalytics.h"

#include "engine/core/Log.h"

namespace Orrindale::Kestova::Services {

std::string EditorAnalytics::EventText(const std::string& name,
                                       const std::optional<EventParameters>& parameters) {
    std::string text = "Analytics." + name + ": ";
    // An empty list skips this and ends after the heading's line break, so the two cases stay
    // distinguishable.
    if (!parameters) return text + "null";
    text += "\n";
    for (const auto& [key, value] : *parameters) text += "- " + key + ": " + value.Text() + "\n";
    return text;
}

void EditorAnalytics::LogEvent(EventType eventType, const std::string& value) {
    // Other types, Custom included, write nothing here.
    if (eventType == EventType::Screen) engine::Log::Info("Analytics.LogScreen: " + value);
}

void EditorAnalytics::LogEvent(const std::string& name, const std::optional<EventParameters>& parameters) {
    engine::Log::Info(EventText(name, parameters));
}

void EditorAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Info("Analytics.UserProperty: " + name + "::" + value);
}

}  // namespace Orrindale::Kestova::Services
