// The race camera, the showroom turntable and the menu camera, headless: which rig is shown, how
// the choice is stepped and remembered, how the rig follows the player's car.
#include <gtest/gtest.h>
#include <memory>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "car/RaceLink.h"
#include "car/camera/CameraController.h"
#include "car/camera/CameraInMainMenu.h"
#include "car/camera/CameraRotator.h"
#include "car/camera/CameraSettings.h"
#include "car/camera/PointerOverUi.h"
#include "car/camera/game/CameraController.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/BlurEffect.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Quat;
using engine::Vector3;
namespace fs = std::filesystem;

// The race controller as the camera sees it: a player car standing or moving somewhere.
class FakeRace : public engine::Component, public RaceLink {
    ENGINE_COMPONENT(FakeRace)
public:
    std::optional<CarMotion> car;
    std::optional<CarMotion> PlayerCarMotion() const override { return car; }
    void Awake() override { engine::Engine::Current().Services().Provide<RaceLink>(*this, this); }
};

struct CameraTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kestova_camera_" + std::to_string(::getpid()));
    // Before the engine, so the cameras' store outlives everything the engine tears down.
    std::unique_ptr<engine::SettingsStore> store;
    engine::Engine engine;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = std::make_unique<engine::SettingsStore>(dir);
        CameraSettings::SetStore(store.get());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A camera object with `rigs` rig children, its component added inactive so fields can be set
    // before it wakes; Activate() wakes it.
    template <class T = CameraController>
    T& MakeCamera(int rigs, GameObject** objectOut = nullptr) {
        GameObject& o = GameObject::Create("Race Camera");
        o.SetActive(false);
        T& cam = o.AddComponent<T>();
        for (int i = 0; i < rigs; ++i) {
            GameObject& rig = GameObject::Create("Rig" + std::to_string(i), &o.transform());
            rig.transform().SetLocalPosition({0, 0, 0});
            CameraController::CameraPreset p;
            p.CameraHolder = &rig;
            p.EnableRotation = true;
            p.SetPositionSpeed = 2.0f;
            p.SetRotationSpeed = 3.0f;
            cam.CamerasPreset.push_back(p);
        }
        if (objectOut) *objectOut = &o;
        return cam;
    }
    static std::vector<bool> Shown(const CameraController& cam) {
        std::vector<bool> out;
        for (const auto& p : cam.CamerasPreset) out.push_back(p.CameraHolder->activeSelf());
        return out;
    }
    FakeRace& Race(const Vector3& at, const Vector3& velocity = Vector3(0.0f),
                   const Vector3& forward = {0, 0, 1}) {
        auto& race = GameObject::Create("Race").AddComponent<FakeRace>();
        race.car = CarMotion{at, forward, velocity};
        return race;
    }
    void PressKey(KeyCode key) {
        Input::state().BeginFrame();
        Input::state().SetKey(key, true);
        engine.StepFrames(1);
        Input::state().BeginFrame();
        Input::state().SetKey(key, false);
    }
};

TEST_F(CameraTest, StartsOnTheStoredRigWrappedIntoTheRigsAndHidesTheOthers) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    for (Case c : {Case{std::nullopt, 0}, Case{1, 1}, Case{5, 2}, Case{3, 0}, Case{-1, 2}}) {
        if (c.stored)
            store->SetInt("CameraIndex", *c.stored);
        else
            store->DeleteKey("CameraIndex");
        GameObject* o = nullptr;
        CameraController& cam = MakeCamera(3, &o);
        o->SetActive(true);
        EXPECT_EQ(cam.ActivePresetIndex, c.expected) << "stored " << c.stored.value_or(-99);
        std::vector<bool> shown(3, false);
        shown[static_cast<size_t>(c.expected)] = true;
        EXPECT_EQ(Shown(cam), shown);
        GameObject::Destroy(*o);
        engine.StepFrames(1);
    }
}

TEST_F(CameraTest, SteppingPastTheLastRigReturnsToTheFirstAndIsRemembered) {
    store->SetInt("CameraIndex", 1);
    GameObject* o = nullptr;
    CameraController& cam = MakeCamera(3, &o);
    o->SetActive(true);
    cam.SetNextCamera();
    EXPECT_EQ(cam.ActivePresetIndex, 2);
    EXPECT_EQ(Shown(cam), (std::vector<bool>{false, false, true}));
    PressKey(KeyCode::C);
    EXPECT_EQ(cam.ActivePresetIndex, 0);
    EXPECT_EQ(Shown(cam), (std::vector<bool>{true, false, false}));
    // Written through: a fresh store over the same directory reads the choice.
    engine::SettingsStore reread(dir);
    EXPECT_EQ(reread.GetInt("CameraIndex", -1), 0);
    // Another key does nothing.
    PressKey(KeyCode::V);
    EXPECT_EQ(cam.ActivePresetIndex, 0);
}

TEST_F(CameraTest, ConfigForcesItsRigAndForbidsChangingWhenChangeIsNotAllowed) {
    using Orrindale::Kestova::Data::CameraConfig;
    CameraConfig config;
    config.DefaultType = 1;
    config.ForcedType = 2;
    config.AllowChange = false;
    store->SetInt("CameraIndex", 0);
    GameObject* o = nullptr;
    auto& cam = MakeCamera<Orrindale::Kestova::Controller::CameraController>(3, &o);
    cam.Config.Set(&config);
    o->SetActive(true);
    EXPECT_FALSE(cam.AllowChange());
    EXPECT_EQ(cam.ActivePresetIndex, 2) << "forced whatever is stored";
    cam.SetNextCamera();
    PressKey(KeyCode::C);
    EXPECT_EQ(cam.ActivePresetIndex, 2);
    EXPECT_EQ(store->GetInt("CameraIndex", -1), 0) << "nothing stored";
    GameObject::Destroy(*o);
    engine.StepFrames(1);

    // Allowed: the stored rig, or the configured default when nothing is stored.
    config.AllowChange = true;
    store->DeleteKey("CameraIndex");
    auto& allowed = MakeCamera<Orrindale::Kestova::Controller::CameraController>(3, &o);
    allowed.Config.Set(&config);
    o->SetActive(true);
    EXPECT_EQ(allowed.ActivePresetIndex, 1);
    allowed.SetNextCamera();
    EXPECT_EQ(allowed.ActivePresetIndex, 2);
}

TEST_F(CameraTest, ConfigReadsItsFieldsFromJson) {
    Orrindale::Kestova::Data::CameraConfig config;
    config.FromJson(nlohmann::json::parse(R"({"DefaultType": 2, "AllowChange": false})"));
    EXPECT_EQ(config.DefaultType, 2);
    EXPECT_EQ(config.ForcedType, 0);
    EXPECT_FALSE(config.AllowChange);
}

// Remote configuration sees the three keys with the authored values as defaults, and a fetched
// value of the right type reaches the field.
TEST_F(CameraTest, ConfigOffersItsRemoteKeys) {
    Orrindale::Kestova::Data::CameraConfig config;
    config.DefaultType = 1;
    RemoteConfigRegistry registry;
    config.RegisterRemoteKeys(registry);
    ASSERT_EQ(registry.Entries().size(), 3u);
    ASSERT_NE(registry.Find("camera_default_type"), nullptr);
    EXPECT_EQ(registry.Find("camera_default_type")->Default, RemoteConfigRegistry::Value(std::uint8_t{1}));
    EXPECT_EQ(registry.Find("camera_allow_change")->Default, RemoteConfigRegistry::Value(true));
    EXPECT_TRUE(registry.Apply("camera_forced_type", RemoteConfigRegistry::Value(std::uint8_t{2})));
    EXPECT_TRUE(registry.Apply("camera_allow_change", RemoteConfigRegistry::Value(false)));
    EXPECT_FALSE(registry.Apply("camera_default_type", RemoteConfigRegistry::Value(3.0f))) << "wrong type";
    EXPECT_EQ(config.ForcedType, 2);
    EXPECT_FALSE(config.AllowChange);
    EXPECT_EQ(config.DefaultType, 1);
}

TEST_F(CameraTest, WaitsForTheRaceThenJumpsToTheCarAndFollowsAheadOfIt) {
    GameObject* o = nullptr;
    CameraController& cam = MakeCamera(1, &o);
    cam.CamerasPreset[0].VelocityMultiplier = 0.5f;
    o->transform().SetPosition({1, 2, 3});
    o->SetActive(true);
    engine.StepFrames(3);
    EXPECT_EQ(o->transform().position(), Vector3(1, 2, 3)) << "no race: the camera stays";

    FakeRace& race = Race({10, 1.5f, 20}, {0, 0, 10});
    engine.StepFrames(1);
    // Led by half a second of velocity, at the car's height (roads climb; the rig's offsets are
    // above the road under the car).
    Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_NEAR(p.z, 25.0f, 1e-4f);

    // The car drives on: each frame the pivot closes dt × SetPositionSpeed of the gap.
    race.car->position = {10, 1.5f, 30};
    Vector3 before = o->transform().position();
    engine.StepFrames(1);
    Vector3 after = o->transform().position();
    float share = (1.0f / 60.0f) * 2.0f;
    EXPECT_NEAR(after.z - before.z, (35.0f - before.z) * share, 1e-3f);
    // And the rig turns towards where the car is going.
    engine.StepFrames(120);
    Vector3 rigForward = cam.CamerasPreset[0].CameraHolder->transform().forward();
    EXPECT_GT(rigForward.z, 0.95f);

    // No player car (between cars, after a crash ...): the camera holds still.
    race.car.reset();
    Vector3 held = o->transform().position();
    engine.StepFrames(5);
    EXPECT_EQ(o->transform().position(), held);
}

// At 60 frames a second the rig turns frame time × SetRotationSpeed of the way to the look at the
// target each frame; a share of the whole way or more arrives and never swings past it (a long
// frame once threw the view past the car).
TEST_F(CameraTest, RigTurnsItsShareOfTheWayToTheTargetEachFrame) {
    struct Case {
        float share;
        float expectedYaw;  // degrees, from +z towards +x
    };
    for (Case c : {Case{1.5f, 90.0f}, Case{0.5f, 45.0f}, Case{1.0f, 90.0f}}) {
        GameObject* o = nullptr;
        CameraController& cam = MakeCamera(1, &o);
        cam.CamerasPreset[0].SetPositionSpeed = 0.0f;
        cam.CamerasPreset[0].SetRotationSpeed = c.share * 60.0f;  // headless frames last 1/60 s
        FakeRace& race = Race({0, 0, 0});
        o->SetActive(true);
        engine.StepFrames(2);  // the pivot has jumped onto the car
        engine::Transform& rig = cam.CamerasPreset[0].CameraHolder->transform();
        rig.SetRotation(Quat::Identity());
        race.car->position = {100, 0, 0};  // 90° to the right of the rig's view
        engine.StepFrames(1);
        Vector3 f = rig.forward();
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.expectedYaw, 0.05f) << "share " << c.share;
        GameObject::Destroy(*o);
        GameObject::Destroy(race.gameObject());
        engine.StepFrames(1);
    }
}

// The chase camera frames the car alike at any frame rate: after a second of the same drive
// (straight on, and round a steady bend) the camera sits where it sits at 60 frames a second,
// within a few centimetres, in the car's own frame. At 80 ms a frame it used to sit on the roof,
// and at 134 ms the car left the picture.
TEST_F(CameraTest, TheChaseCameraFramesTheCarAlikeAtEveryFrameRate) {
    const float frames[] = {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.045f, 0.080f, 0.134f};
    struct Drive {
        const char* name;
        float speed;   // m/s
        float radius;  // m of the bend; 0 straight on
    };
    for (const Drive drive : {Drive{"straight", 25.0f, 0.0f}, Drive{"bend", 20.0f, 80.0f}}) {
        // The car at time t: along +z, or round a bend to the right starting along +z.
        auto motion = [&drive](float t) {
            CarMotion m;
            if (drive.radius <= 0.0f) {
                m.position = {0.0f, 0.0f, drive.speed * t};
                m.forward = {0.0f, 0.0f, 1.0f};
            } else {
                const float a = drive.speed * t / drive.radius;
                m.position = {drive.radius * (1.0f - std::cos(a)), 0.0f, drive.radius * std::sin(a)};
                m.forward = {std::sin(a), 0.0f, std::cos(a)};
            }
            m.velocity = m.forward * drive.speed;
            return m;
        };
        std::vector<Vector3> offsets;
        for (float dt : frames) {
            GameObject* o = nullptr;
            CameraController& cam = MakeCamera(1, &o);
            // The game's chase rig.
            CameraController::CameraPreset& rig = cam.CamerasPreset[0];
            rig.SetPositionSpeed = 6.0f;
            rig.SetRotationSpeed = 4.0f;
            rig.VelocityMultiplier = 0.12f;
            GameObject& camera = GameObject::Create("Camera", &rig.CameraHolder->transform());
            camera.transform().SetLocalPosition({0.0f, 2.7f, -6.8f});
            FakeRace& race = Race({0, 0, 0});
            race.car = motion(0.0f);
            o->transform().SetPosition({0.0f, 0.0f, -10.0f});
            o->SetActive(true);
            engine.Step(dt);  // the pivot jumps onto the car
            rig.CameraHolder->transform().SetRotation(Quat::Identity());
            const int n = static_cast<int>(std::ceil(1.0f / dt));
            for (int i = 1; i <= n; ++i) {
                race.car = motion(dt * static_cast<float>(i));
                engine.Step(dt);
            }
            const CarMotion& car = *race.car;
            const Vector3 right(car.forward.z, 0.0f, -car.forward.x);
            const Vector3 d = camera.transform().position() - car.position;
            offsets.push_back({glm::dot(d, right), d.y, glm::dot(d, car.forward)});
            GameObject::Destroy(*o);
            GameObject::Destroy(race.gameObject());
            engine.StepFrames(1);
        }
        const Vector3 reference = offsets[1];
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            std::printf("%s at %.1f ms a frame: camera %.2f m right, %.2f m up, %.2f m ahead of the car\n",
                        drive.name, frames[k] * 1000.0f, offsets[k].x, offsets[k].y, offsets[k].z);
            EXPECT_LT(glm::distance(offsets[k], reference), 0.05f)
                << drive.name << " at " << frames[k] * 1000.0f << " ms a frame";
        }
        // Behind the car, above it, not on it.
        EXPECT_LT(reference.z, -6.0f);
        EXPECT_GT(reference.y, 2.0f);
    }
}

TEST_F(CameraTest, ResetPositionSnapsBehindTheCarAlongItsHeading) {
    GameObject* o = nullptr;
    CameraController& cam = MakeCamera(2, &o);
    o->SetActive(true);
    Vector3 heading = glm::normalize(Vector3(1, 0, 1));
    Race({-4, 30.7f, 9}, {0, 0, 0}, heading);
    cam.ResetPosition();
    EXPECT_EQ(o->transform().position(), Vector3(-4, 30.7f, 9));
    Vector3 f = cam.ActivePreset()->CameraHolder->transform().forward();
    EXPECT_NEAR(glm::dot(f, heading), 1.0f, 1e-4f);
}

TEST_F(CameraTest, TurntableSpinsByItselfUntilATouchDragsIt) {
    GameObject& o = GameObject::Create("Showroom");
    auto& rotator = o.AddComponent<CameraRotator>();
    rotator.AutoSpeed = 30.0f;
    rotator.TouchSpeed = 0.5f;
    engine.StepFrames(60);
    EXPECT_NEAR(o.transform().eulerAngles().y, 30.0f, 0.1f);

    Input::state().BeginFrame();
    Input::state().BeginTouch(1, {100, 100});
    engine.StepFrames(1);
    EXPECT_TRUE(rotator.ManuallyRotating);
    float start = o.transform().eulerAngles().y;
    Input::state().BeginFrame();
    Input::state().MoveTouch(1, {140, 100});
    engine.StepFrames(1);
    EXPECT_NEAR(o.transform().eulerAngles().y - start, 20.0f, 0.01f) << "40 px × 0.5, no auto turn";
    Input::state().BeginFrame();
    Input::state().EndTouch(1);
    engine.StepFrames(1);
    EXPECT_FALSE(rotator.ManuallyRotating);

    // A touch that begins on the interface leaves the turntable to itself.
    struct AllInterface : PointerOverUi {
        bool IsOverUi(engine::Vector2) const override { return true; }
    };
    engine.Services().Provide<PointerOverUi>(std::make_shared<AllInterface>());
    Input::state().BeginFrame();
    Input::state().BeginTouch(2, {100, 100});
    engine.StepFrames(1);
    EXPECT_FALSE(rotator.ManuallyRotating);
}

TEST_F(CameraTest, MenuCameraMovesToTheShowroomAndBackWithTheBlurFading) {
    GameObject& o = GameObject::Create("Menu Camera");
    o.SetActive(false);
    auto& blur = o.AddComponent<engine::BlurEffect>();
    blur.spread = 1.0f;
    auto& menu = o.AddComponent<CameraInMainMenu>();
    GameObject& pose = GameObject::Create("Select Car Pose");
    pose.transform().SetPosition({0, 1, 5});
    pose.transform().SetRotation(Quat::Euler(0, 90, 0));
    menu.CameraBlur = &blur;
    menu.PositionInSelectCarMenu = &pose;
    o.transform().SetPosition({0, 1, -5});
    o.SetActive(true);
    EXPECT_EQ(menu.DefaultPosition, Vector3(0, 1, -5));
    EXPECT_FLOAT_EQ(menu.DefaultBlurSpread, 1.0f);

    menu.SetCarSelectMenu(true);
    EXPECT_TRUE(menu.InCarSelectMenu);
    EXPECT_TRUE(menu.TransitionRunning());
    engine.StepSeconds(0.5f);  // 10 m/s: half-way along the 10 m
    EXPECT_NEAR(o.transform().position().z, 0.0f, 0.2f);
    EXPECT_NEAR(blur.spread, 0.75f, 0.02f);
    engine.StepSeconds(2.0f);
    EXPECT_FALSE(menu.TransitionRunning());
    EXPECT_EQ(o.transform().position(), Vector3(0, 1, 5));
    EXPECT_LT(Quat::Angle(o.transform().rotation(), pose.transform().rotation()), 0.01f);
    EXPECT_EQ(blur.spread, 0.0f);

    // Leaving half-way stops the running transition and heads back.
    menu.SetCarSelectMenu(false);
    engine.StepSeconds(0.25f);
    menu.SetCarSelectMenu(true);
    menu.SetCarSelectMenu(false);
    engine.StepSeconds(3.0f);
    EXPECT_EQ(o.transform().position(), Vector3(0, 1, -5));
    EXPECT_FLOAT_EQ(blur.spread, 1.0f);
}

// The interface layer answers for both cameras: a press on a panel is the panel's, not a drag.
TEST_F(CameraTest, MenuCameraLeavesAPressOnTheInterfaceToTheInterface) {
    struct LeftPanel : PointerOverUi {
        bool IsOverUi(engine::Vector2 p) const override { return p.x < 200.0f; }
    };
    engine.Services().Provide<PointerOverUi>(std::make_shared<LeftPanel>());
    GameObject& o = GameObject::Create("Menu Camera");
    auto& menu = o.AddComponent<CameraInMainMenu>();
    menu.RotateSensitivityInMenu = 600.0f;
    menu.SetCarSelectMenu(true);
    const float yaw = o.transform().eulerAngles().y;
    for (const float x : {100.0f, 300.0f}) {
        SCOPED_TRACE(x);
        const bool onPanel = x < 200.0f;
        Input::state().BeginFrame();
        Input::state().SetMousePosition({x, 50});
        engine.StepFrames(1);
        Input::state().BeginFrame();
        Input::state().SetKey(KeyCode::Mouse0, true);
        engine.StepFrames(1);
        EXPECT_EQ(menu.ClickInEmptyPlace, !onPanel);
        for (int i = 1; i <= 10; ++i) {
            Input::state().BeginFrame();
            Input::state().SetMousePosition({x + 2.0f * i, 50});
            engine.StepFrames(1);
        }
        if (onPanel) {
            EXPECT_EQ(menu.CurrentSpeedRotate, 0.0f);
            EXPECT_EQ(o.transform().eulerAngles().y, yaw);
        } else {
            EXPECT_GT(menu.CurrentSpeedRotate, 0.0f);
        }
        Input::state().BeginFrame();
        Input::state().SetKey(KeyCode::Mouse0, false);
        engine.StepFrames(1);
    }
}

TEST_F(CameraTest, MenuCameraSpinsWhileDraggedInTheShowroomAndSlowsDownAfter) {
    GameObject& o = GameObject::Create("Menu Camera");
    auto& menu = o.AddComponent<CameraInMainMenu>();
    menu.RotateSensitivityInMenu = 600.0f;
    menu.SetCarSelectMenu(true);  // no showroom pose, no blur: nothing to wait for
    ASSERT_FALSE(menu.TransitionRunning());

    // Dragging 2 px a frame asks for 10°/s; the speed may change by 10°/s per frame.
    Input::state().SetMousePosition({100, 50});
    engine.StepFrames(1);
    Input::state().BeginFrame();
    Input::state().SetKey(KeyCode::Mouse0, true);
    engine.StepFrames(1);
    EXPECT_TRUE(menu.ClickInEmptyPlace);
    for (int i = 1; i <= 30; ++i) {
        Input::state().BeginFrame();
        Input::state().SetMousePosition({100.0f + 2.0f * i, 50});
        engine.StepFrames(1);
    }
    EXPECT_NEAR(menu.CurrentSpeedRotate, 10.0f, 1e-3f);
    EXPECT_GT(o.transform().eulerAngles().y, 3.0f);

    Input::state().BeginFrame();
    Input::state().SetKey(KeyCode::Mouse0, false);
    engine.StepFrames(1);
    EXPECT_FALSE(menu.ClickInEmptyPlace);
    EXPECT_EQ(menu.CurrentSpeedRotate, 0.0f) << "five times faster back to rest";

    // Outside the showroom a drag does nothing.
    menu.SetCarSelectMenu(false);
    engine.StepSeconds(3.0f);  // back at the default pose
    float yaw = o.transform().eulerAngles().y;
    Input::state().BeginFrame();
    Input::state().SetKey(KeyCode::Mouse0, true);
    Input::state().SetMousePosition({300, 50});
    engine.StepFrames(5);
    EXPECT_EQ(o.transform().eulerAngles().y, yaw);
}

}  // namespace
