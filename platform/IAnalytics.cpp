/*
 * Passes events and user properties to one current analytics object, held as a plain pointer it
 * does not own; while that is null, both are dropped.
 */
#include "platform/IAnalytics.h"

namespace platform {

namespace {
IAnalytics* g_current = nullptr;
}

IAnalytics* IAnalytics::Current() {
    return g_current;
}
void IAnalytics::SetCurrent(IAnalytics* analytics) {
    g_current = analytics;
}

void IAnalytics::Log(std::string_view name, const AnalyticsParameters& parameters) {
    if (g_current != nullptr) g_current->LogEvent(name, parameters);
}

void IAnalytics::Property(std::string_view name, std::string_view value) {
    if (g_current != nullptr) g_current->SetUserProperty(name, value);
}

}  // namespace platform
