/*
 * Publishes the remote-configuration service on the current engine and finds it there again; the
 * registration has to be repeated for each new engine, since no copy is held here.
 */
#include "platform/IRemoteConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

IRemoteConfig* IRemoteConfig::Current() {
    return engine::FindService<IRemoteConfig>();
}

void IRemoteConfig::SetCurrent(IRemoteConfig* service) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        if (service != nullptr)
            engine::Log::Warning("IRemoteConfig: connected with no engine running; nothing will use it.");
        return;
    }
    // Null takes the service off the engine.
    if (service != nullptr)
        engine->Services().Provide<IRemoteConfig>(*service);
    else
        engine->Services().Withdraw<IRemoteConfig>();
}

}  // namespace platform
