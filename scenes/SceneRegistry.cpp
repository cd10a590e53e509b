/*
 * Registers the scenes with the engine under their names, each with the function that builds it,
 * and provides the service that puts a car into a track scene.
 */
#include "scenes/SceneRegistry.h"

#include <memory>

#include "engine/core/Engine.h"
#include "road/Track.h"
#include "scenes/AdvertsSample.h"
#include "scenes/PlayerCar.h"
#include "scenes/ProvingGround.h"
#include "scenes/ShowroomScene.h"
#include "scenes/TestScene.h"
#include "scenes/UITestScene.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackScenes.h"

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("TestScene", BuildTestScene);
    engine.RegisterScene(ProvingGround::kSceneName, ProvingGround::Build);
    RegisterTrackScenes(engine);
    // A track scene opened on its own gets the chosen car at its start, racing forward lane 1.
    struct ChosenCar : PlayerCarSpawner {
        // Starts the car at the pose the track gives and hands it a route on the same circuit,
        // with the start's lane offset, so that it follows the lane it stands in.
        engine::GameObject* Spawn(const TrackStart& start) override {
            return PlayerCar::Place(
                start.position, start.rotation,
                PlayerCar::Route{engine::Ref<WaypointCircuit>(start.track), start.laneOffset});
        }
    };
    // Shared ownership keeps the spawner alive after this function returns.
    engine.Services().Provide<PlayerCarSpawner>(std::make_shared<ChosenCar>());
    RegisterShowroomScenes(engine);
    engine.RegisterScene(UITestScene::kSceneName, UITestScene::Build);
    engine.RegisterScene(AdvertsSample::kSceneName, AdvertsSample::Build);
}

}  // namespace kestova::scenes
