#include "scenes/SceneRegistry.h"

#include <memory>
#include <string>

#include "core/balance/B.h"
#include "core/balance/ResourcesSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "race/PlayerCarMaker.h"
#include "road/Track.h"
#include "scenes/AdvertsSample.h"
#include "scenes/AnalyticsSampleScene.h"
#include "scenes/BenchmarkScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlayerCar.h"
#include "scenes/ProvingGround.h"
#include "scenes/ShowroomScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/TestScene.h"
#include "scenes/UITestScene.h"
#include "scenes/UIWindowsScene.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackScenes.h"
#include "ui/base/LoadingScreenUI.h"
#include "ui/base/SoundControllerInUI.h"
#include "ui/startup/SceneType.h"

namespace kestova::scenes {

void RegisterAll(engine::Engine& engine) {
    // The build list: the start-up scene loads the one after it, the main menu.
    engine.RegisterScene(StartUpScene::kSceneName, StartUpScene::Build);
    engine.RegisterScene(std::string(Orrindale::Kestova::kMainMenuScene), MainMenuScene::Build);
    RegisterTrackScenes(engine);
    engine.RegisterScene("TestScene", BuildTestScene);
    engine.RegisterScene(ProvingGround::kSceneName, ProvingGround::Build);
    engine.RegisterScene(AnalyticsSampleScene::kSceneName, AnalyticsSampleScene::Build);
    // A track scene opened on its own gets the chosen car at its start, racing forward lane 1.
    struct ChosenCar : PlayerCarSpawner {
        engine::GameObject* Spawn(const TrackStart& start) override {
            return PlayerCar::Place(
                start.position, start.rotation,
                PlayerCar::Route{engine::Ref<WaypointCircuit>(start.track), start.laneOffset});
        }
    };
    engine.Services().Provide<PlayerCarSpawner>(std::make_shared<ChosenCar>());
    // The race controller's car: the one the menus chose, dressed as a played car.
    struct RaceCar : PlayerCarMaker {
        engine::GameObject* Make(const ::CarPreset& preset, const CarPose& pose) override {
            return PlayerCar::MakeRaceCar(preset, pose.position, pose.rotation);
        }
    };
    engine.Services().Provide<PlayerCarMaker>(std::make_shared<RaceCar>());
    RegisterShowroomScenes(engine);
    engine.RegisterScene(UITestScene::kSceneName, UITestScene::Build);
    engine.RegisterScene(UIWindowsScene::kSceneName, UIWindowsScene::Build);
    // The templates the game makes from anywhere, under the names the resources settings give.
    if (const GameBalance::ResourcesSettings* resources = B::ResourcesSettings()) {
        engine::Templates::Register(resources->LoadingScreenUI(), [](engine::GameObject& root) {
            Orrindale::Kestova::LoadingScreenUI::Build(root);
        });
        engine::Templates::Register(resources->SoundControllerInUI(), [](engine::GameObject& root) {
            Orrindale::Kestova::SoundControllerInUI::Build(root);
        });
    }
    engine.RegisterScene(AdvertsSample::kSceneName, AdvertsSample::Build);
    engine.RegisterScene(BenchmarkScene::kSceneName, BenchmarkScene::Build);
}

}  // namespace kestova::scenes
