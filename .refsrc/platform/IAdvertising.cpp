/*
 * Looks up and swaps the advertising service through the running engine's service registry; no
 * pointer is kept here, so an engine has to be current before one can be set.
 */
#include "platform/IAdvertising.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

IAdvertising* IAdvertising::Current() {
    return engine::FindService<IAdvertising>();
}

void IAdvertising::SetCurrent(IAdvertising* advertising) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        // Clearing with no engine stays silent, as there is nothing to withdraw.
        if (advertising != nullptr)
            engine::Log::Warning("IAdvertising: connected with no engine running; nothing will use it.");
        return;
    }
    if (advertising != nullptr)
        engine->Services().Provide<IAdvertising>(*advertising);
    else
        engine->Services().Withdraw<IAdvertising>();
}

}  // namespace platform
