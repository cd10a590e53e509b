#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/ShowroomScene.h"
#include "scenes/TestScene.h"
#include "scenes/track/TrackScenes.h"

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("TestScene", BuildTestScene);
    RegisterTrackScenes(engine);
    RegisterShowroomScenes(engine);
}

}  // namespace kestova::scenes
