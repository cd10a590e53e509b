/*
 * Registers or withdraws the analytics service on the engine that is current at the time of the
 * call; a service set before an engine runs is not remembered, only warned about.
 */
#include "platform/IAnalyticsService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

IAnalyticsService* IAnalyticsService::Current() {
    return engine::FindService<IAnalyticsService>();
}

void IAnalyticsService::SetCurrent(IAnalyticsService* service) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        if (service != nullptr)
            engine::Log::Warning("IAnalyticsService: connected with no engine running; nothing will use it.");
        return;
    }
    // Null selects withdrawal.
    if (service != nullptr)
        engine->Services().Provide<IAnalyticsService>(*service);
    else
        engine->Services().Withdraw<IAnalyticsService>();
}

}  // namespace platform
