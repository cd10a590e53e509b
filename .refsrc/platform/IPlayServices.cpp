/*
 * Connects the play-services layer to the current engine's service registry, from which lookups
 * read it back; setting it with no engine stores nothing.
 */
#include "platform/IPlayServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

IPlayServices* IPlayServices::Current() {
    return engine::FindService<IPlayServices>();
}
void IPlayServices::SetCurrent(IPlayServices* services) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        // Only a real service earns the warning, so clearing during shutdown stays quiet.
        if (services != nullptr)
            engine::Log::Warning("IPlayServices: connected with no engine running; nothing will use it.");
        return;
    }
    if (services != nullptr)
        engine->Services().Provide<IPlayServices>(*services);
    else
        engine->Services().Withdraw<IPlayServices>();
}

}  // namespace platform
