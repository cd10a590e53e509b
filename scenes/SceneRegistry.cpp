#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/TestScene.h"

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine) { engine.RegisterScene("TestScene", BuildTestScene); }

}  // namespace kestova::scenes
