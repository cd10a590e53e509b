#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/ProvingGround.h"
#include "scenes/TestScene.h"
#include "scenes/TrackStart.h"
#include "scenes/track/TrackScenes.h"

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("TestScene", BuildTestScene);
    engine.RegisterScene(ProvingGround::kSceneName, ProvingGround::Build);
    RegisterTrackScenes(engine);
    engine.sceneLoaded.push_back([](engine::Scene& scene, engine::LoadSceneMode) { TrackStart::OnSceneLoaded(scene); });
}

}  // namespace kestova::scenes
