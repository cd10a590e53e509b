/*
 * Fetches the hooks from the current engine's services on every call.
 */
#include "meta/unlocks/UnlockSeams.h"

#include "engine/core/Engine.h"

namespace Orrindale::Kestova {

UnlockSeams& UnlockSeams::Current() {
    return engine::Engine::Current().Services().Get<UnlockSeams>();
}

}  // namespace Orrindale::Kestova
