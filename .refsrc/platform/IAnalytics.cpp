/*
 * Keeps the game's analytics implementation in the running engine's service registry, and lets
 * callers log through static helpers without holding a pointer or testing for one.
 */
#include "platform/IAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

IAnalytics* IAnalytics::Current() {
    return engine::FindService<IAnalytics>();
}
void IAnalytics::SetCurrent(IAnalytics* analytics) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        if (analytics != nullptr)
            engine::Log::Warning("IAnalytics: connected with no engine running; nothing will use it.");
        return;
    }
    if (analytics != nullptr)
        engine->Services().Provide<IAnalytics>(*analytics);
    else
        engine->Services().Withdraw<IAnalytics>();
}

void IAnalytics::Log(std::string_view name, const AnalyticsParameters& parameters) {
    // Looked up afresh on each call, so a replaced or withdrawn implementation takes effect at
    // once; with none, the event is dropped.
    if (IAnalytics* current = Current()) current->LogEvent(name, parameters);
}

void IAnalytics::Property(std::string_view name, std::string_view value) {
    if (IAnalytics* current = Current()) current->SetUserProperty(name, value);
}

}  // namespace platform
