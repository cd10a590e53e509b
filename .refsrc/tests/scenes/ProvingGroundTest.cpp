// The proving ground as the wheels, the drift rules and the player see it: what each surface is
// made of, what ends a drift, and the car with its input, camera and on-screen controls.
#include <gtest/gtest.h>

#include "car/autopilot/Autopilot.h"
#include "car/camera/game/CameraController.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/PlayerControl.h"
#include "car/input/UserControl.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "scenes/CarCatalog.h"
#include "scenes/DirectStart.h"
#include "scenes/PlayerCar.h"
#include "scenes/ProvingGround.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackBuilder.h"

using namespace kestova::scenes;
using engine::Vector3;

namespace {

// Loads the proving ground scene into a fresh engine for each test, then checks it through physics
// rays, tags, components and simulated frames. Setup points the resource root at the assets and
// registers the scenes, so a test can load the scene by name straight away. Tests that need a
// certain car, the autopilot or a phone platform set that before calling LoadScene, because the
// scene takes up these choices as it is built. Assertions about motion, the camera or the
// autopilot's state come only after some frames have been stepped.
class ProvingGroundScene : public testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        RegisterAll(engine);
    }
    // The layer of what a ray straight down at (x, z) hits first.
    int GroundLayer(float x, float z) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(Vector3(x, 5.0f, z), Vector3(0, -1, 0), hit, 10.0f)) return -1;
        return hit.collider()->gameObject().layer();
    }
    engine::Engine engine;
};

}  // namespace

TEST_F(ProvingGroundScene, AsphaltIsRoadAndThePatchIsBrakingGround) {
    engine.LoadScene(ProvingGround::kSceneName);
    engine.StepFrames(1);
    EXPECT_EQ(GroundLayer(0.0f, 0.0f), TrackBuilder::kRoadLayer);
    EXPECT_EQ(GroundLayer(150.0f, -150.0f), TrackBuilder::kRoadLayer);
    EXPECT_EQ(GroundLayer(ProvingGround::kLooseX, ProvingGround::kLooseZ), TrackBuilder::kBrakingGroundLayer);
    // The patch is centred on kLooseX, so its edge lies at half the width. With a width of 40,
    // 0.45 probes 18 units out, still on the patch, and the 0.55 below probes 22 units out, back
    // on the road. Together the two pin the edge to within a twentieth of the width on either
    // side.
    EXPECT_EQ(
        GroundLayer(ProvingGround::kLooseX + ProvingGround::kLooseWidth * 0.45f, ProvingGround::kLooseZ),
        TrackBuilder::kBrakingGroundLayer);
    EXPECT_EQ(
        GroundLayer(ProvingGround::kLooseX + ProvingGround::kLooseWidth * 0.55f, ProvingGround::kLooseZ),
        TrackBuilder::kRoadLayer);
}

TEST_F(ProvingGroundScene, ConesBarriersAndTheSignpostCollideWithTheirTags) {
    engine.LoadScene(ProvingGround::kSceneName);
    const auto obstacles = engine.FindGameObjectsWithTag(TrackBuilder::kObstacleTag);
    int cones = 0, barriers = 0;
    for (engine::GameObject* o : obstacles) {
        EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr) << o->name();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: "Cone 3" adds one, "Big Cone" adds nothing.
        cones += o->name().rfind("Cone", 0) == 0;
        barriers += o->name().rfind("Barrier", 0) == 0;
    }
    EXPECT_GE(cones, 10);
    EXPECT_GE(barriers, 4);
    const auto signposts = engine.FindGameObjectsWithTag(TrackBuilder::kSignpostTag);
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(signposts.size(), 1u);
    EXPECT_NE(signposts[0]->GetComponent<engine::Collider>(), nullptr);
}

TEST_F(ProvingGroundScene, TheChosenCarStartsWithThePlayersInputAndTheRaceCamera) {
    CarCatalog::Preset* kite = CarCatalog::Find("kite");
    ASSERT_NE(kite, nullptr);
    // Has to be set before the scene loads; the steering angle and race car id checked below show
    // that the choice reached the built car.
    DirectStart::Current().carId = kite->Id();
    engine.LoadScene(ProvingGround::kSceneName);
    engine::GameObject* car = engine.Find(PlayerCar::kObjectName);
    ASSERT_NE(car, nullptr);
    CarController* controller = car->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CarConfig.MaxSteerAngle, kite->Config().MaxSteerAngle);
    EXPECT_EQ(CarController::RaceCarId(), kite->Id());
    PlayerControl* input = car->GetComponent<PlayerControl>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->enabled());
    EXPECT_EQ(car->GetComponent<Autopilot>(), nullptr);
    // No frame has been stepped yet, so this is the placement itself, before any driving could
    // move the car.
    EXPECT_NEAR(car->transform().position().z, ProvingGround::kStartZ, 0.5f);

    // The game's race camera on its first rig, once it has found the car: behind the car (it faces
    // +z) and above it.
    auto* rigs = engine.FindObjectOfType<Orrindale::Kestova::Controller::CameraController>();
    ASSERT_NE(rigs, nullptr);
    EXPECT_EQ(rigs->ActivePresetIndex, 0);
    engine.StepFrames(2);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera hangs directly under the holder of preset 0, which ties the active index checked
    // above to the camera that really renders.
    EXPECT_EQ(&camera->transform().parent()->gameObject(), rigs->CamerasPreset[0].CameraHolder.get());
    EXPECT_LT(camera->transform().position().z, car->transform().position().z - 3.0f);
    EXPECT_GT(camera->transform().position().y, 1.5f);
}

TEST_F(ProvingGroundScene, TheAutopilotTakesOverFromThePlayersInput) {
    DirectStart::Current().autopilot = true;
    engine.LoadScene(ProvingGround::kSceneName);
    engine.StepFrames(2);
    engine::GameObject* car = engine.Find(PlayerCar::kObjectName);
    ASSERT_NE(car, nullptr);
    Autopilot* pilot = car->GetComponent<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // The player's component stays on the car but is disabled, so it does not compete with the
    // autopilot for the controls.
    EXPECT_FALSE(car->GetComponent<PlayerControl>()->enabled());
    EXPECT_EQ(pilot->Route.get(), nullptr);  // open ground: it drifts
    EXPECT_EQ(pilot->phase(), Autopilot::Phase::Launch);
    EXPECT_FLOAT_EQ(car->GetComponent<CarController>()->CurrentAcceleration, 1.0f);
}

TEST_F(ProvingGroundScene, OnScreenControlsShowOnlyWhenActingAsAPhone) {
    engine.LoadScene(ProvingGround::kSceneName);
    EXPECT_EQ(engine.FindObjectOfType<ArrowsControlUI>(), nullptr);  // hidden on desktop

    // Changing the platform does not touch the scene already loaded; the second load is what
    // brings the controls in.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine.LoadScene(ProvingGround::kSceneName);
    ArrowsControlUI* arrows = engine.FindObjectOfType<ArrowsControlUI>();
    ASSERT_NE(arrows, nullptr);  // the default scheme
    EXPECT_EQ(UserControl::CurrentUIControl(), arrows);
    // All five buttons must be assigned and have a laid-out width above 40, so a button that
    // exists but has collapsed to nothing fails too.
    for (auto* button :
         {arrows->TurnLeftButton.get(), arrows->TurnRigthButton.get(), arrows->AccelerationButton.get(),
          arrows->DecelerationButton.get(), arrows->HandbrakeButton.get()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->ScreenRect().width, 40.0f);
    }
}

TEST_F(ProvingGroundScene, HoldingTheOnScreenGasButtonDrivesTheCar) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto& input = engine.AddSystem<engine::InputSystem>();
    engine.AddSystem<engine::UISystem>();  // the on-screen buttons are on its hit test
    // A negative x stands for no finger on the screen, so the device reports nothing until the
    // test moves the finger onto a button.
    engine::Vector2 finger{-1.0f};
    bool down = false;
    // Captures by reference, so assigning to the finger later is enough to start the touch. The
    // first report begins touch 1 and later ones move that same touch; beginning it again each
    // time would not be one continuous hold.
    input.AddDevice([&] {
        if (finger.x < 0.0f) return;
        if (!down)
            engine::Input::state().BeginTouch(1, finger);
        else
            engine::Input::state().MoveTouch(1, finger);
        down = true;
    });
    engine.LoadScene(ProvingGround::kSceneName);
    ArrowsControlUI* arrows = engine.FindObjectOfType<ArrowsControlUI>();
    ASSERT_NE(arrows, nullptr);
    CarController* car = engine.Find(PlayerCar::kObjectName)->GetComponent<CarController>();
    engine.StepSeconds(1.0f);  // settle on the springs
    // Taken after settling, so that movement on the springs is not counted as driving.
    const float before = car->transform().position().z;
    // The finger is never lifted, so the button is still held when the checks below run, two
    // simulated seconds later.
    finger = arrows->AccelerationButton->Center();
    engine.StepSeconds(2.0f);
    EXPECT_TRUE(arrows->AccelerationButton->ButtonIsPressed());
    EXPECT_FLOAT_EQ(car->CurrentAcceleration, 1.0f);
    EXPECT_GT(car->SpeedInHour(), 20.0f);
    // The car starts out facing +z, so a growing z means it went forwards and did not merely spin
    // its wheels.
    EXPECT_GT(car->transform().position().z, before + 5.0f);
}
