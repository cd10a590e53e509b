/*
 * Fetches the start settings from the current engine's services.
 */
#include "scenes/DirectStart.h"

#include "engine/core/Engine.h"

namespace kestova::scenes {

DirectStart& DirectStart::Current() {
    return engine::Engine::Current().Services().Get<DirectStart>();
}

}  // namespace kestova::scenes
