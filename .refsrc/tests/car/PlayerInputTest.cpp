/*
 * Follows player input from its source to the car: keys, an on-screen scheme or a scripted driver
 * go through the control component and end up as steering, throttle and brake values on the
 * controller. The helper structs build the car and the control panels inside the fixture's engine,
 * and the tests report input, advance frames and read the result off the car. Later tests cover
 * which panel is shown and current, then the controller itself: steering rate, pedal torques, the
 * fallback regime and set-up from upgrades.
 */
#include <gtest/gtest.h>
#include <memory>

#include "InputTestFixture.h"
#include "car/RaceLink.h"
#include "car/definition/CarUpgradeLevels.h"
#include "car/input/AccelerometerControlUI.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/PlayerControl.h"
#include "car/input/SteerWheelControlUI.h"
#include "core/balance/B.h"

namespace {

// A car whose steering follows the input at once, so a frame's input reads straight off it.
struct PlayerCar {
    CarController* car = nullptr;
    PlayerControl* control = nullptr;
    // Owned here while the car is given only the raw pointer, so this struct has to stay alive for
    // as long as the car is being stepped.
    std::unique_ptr<GameBalance::RegimeSettings> regime = std::make_unique<GameBalance::RegimeSettings>();
    PlayerCar() {
        // At 60 frames a second this allows more than 16,000 degrees per frame, far beyond the 60
        // degrees from lock to lock.
        regime->m_SteerAngleChangeSpeed = 1e6f;
        auto& object = engine::GameObject::Create("Player");
        // The object stays inactive until its components are configured, so that activation
        // already sees the limits and the regime.
        object.SetActive(false);
        car = &object.AddComponent<CarController>();
        car->CarConfig.MaxSteerAngle = 30.0f;
        car->CarConfig.MaxBrakeTorque = 1200.0f;
        car->CarConfig.MaxHandbrakeTorque = 2000.0f;
        car->RegimeSettings = regime.get();
        control = &object.AddComponent<PlayerControl>();
        object.SetActive(true);
    }
};

// One panel per control scheme, all alive together, as the choice between them is what the tests
// look at.
struct Panels {
    ArrowsControlUI* arrows = nullptr;
    SteerWheelControlUI* wheel = nullptr;
    AccelerometerControlUI* tilt = nullptr;
    Panels() {
        arrows = &Make<ArrowsControlUI>("Arrows", ControlType::Arrows);
        wheel = &Make<SteerWheelControlUI>("Wheel", ControlType::SteerWheel);
        tilt = &Make<AccelerometerControlUI>("Tilt", ControlType::Accelerometr);
    }
    template <class T>
    static T& Make(const char* name, ControlType type) {
        auto& object = engine::GameObject::Create(name);
        object.SetActive(false);
        T& panel = object.AddComponent<T>();
        // The type has to be set before activation, because a panel compares it with the chosen
        // option to decide whether it is shown.
        panel.ShowControlType = type;
        object.SetActive(true);
        return panel;
    }
};

// Has no behaviour: the test only watches its enabled flag.
struct AutoDriverProbe : engine::Component {};

}  // namespace

using UserControlTest = InputFixture;

TEST_F(UserControlTest, KeyboardDrivesWhenNoSchemeIsInUse) {
    PlayerCar player;
    Report([](engine::InputState& s) {
        s.SetKey(engine::KeyCode::D, true);
        s.SetKey(engine::KeyCode::W, true);
        s.SetKey(engine::KeyCode::LeftControl, true);
        s.SetKey(engine::KeyCode::Space, true);
    });
    engine.StepSeconds(1.0f);  // long enough for the smoothed axes to reach the keys
    // The car's limits turn full input into numbers: steering 1 gives 30 degrees, and the two
    // brakes give their whole configured torques of 1200 and 2000.
    EXPECT_FLOAT_EQ(player.car->CurrentSteerAngle, 30.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentAcceleration, 1.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentBrake, 1200.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentHandbrake, 2000.0f);
}

// The arrow keys turn the wheel as fast as ever up to 90 km/h and ever more gently above: at speed
// a tap is no longer a full-lock swerve. Letting go straightens the wheel at once at any speed.
TEST_F(UserControlTest, KeyboardSteeringGetsGentlerWithSpeed) {
    struct Case {
        float kmh;
        float seconds;  // to 90 % of full lock, holding the key
    };
    // The keys' axis alone rises at 4 a second: 0.225 s to 90 %.
    for (const Case c : {Case{0.0f, 0.225f}, Case{90.0f, 0.225f}, Case{135.0f, 0.33f}, Case{180.0f, 0.6f},
                         Case{250.0f, 0.6f}}) {
        SCOPED_TRACE(c.kmh);
        PlayerCar player;
        player.car->CurrentSpeed = c.kmh / 3.6f;  // no body: the speed stays as set
        Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::RightArrow, true); });
        float reached = -1.0f;
        // Gives up after 120 frames, two seconds. The time then stays at -1 and fails the
        // comparison below.
        for (int frame = 1; frame <= 120 && reached < 0.0f; ++frame) {
            engine.Step();
            if (player.car->CurrentSteerAngle >= 0.9f * 30.0f) reached = static_cast<float>(frame) / 60.0f;
        }
        // Time is measured in whole frames, hence the tolerance: 0.225 s is 13.5 frames, so the
        // threshold is first seen at frame 14, or 0.233 s.
        EXPECT_NEAR(reached, c.seconds, 0.03f);
        Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::RightArrow, false); });
        // In 0.2 s the axis can fall by 1.6, more than its full travel of 1, so it has reached
        // zero.
        engine.StepSeconds(0.2f);  // the axis falls back at 8 a second
        EXPECT_FLOAT_EQ(player.car->CurrentSteerAngle, 0.0f);
        // The step carries out the destruction while the regime still exists; the car points into
        // the struct that goes out of scope at the end of this pass.
        engine::GameObject::Destroy(player.car->gameObject());
        engine.Step();
    }
}

TEST_F(UserControlTest, AnInputScriptWinsOverTheSchemeAndTheSchemeOverTheKeyboard) {
    PlayerCar player;
    Panels panels;
    // The arrows panel is current but nobody is touching it, so the A key below still steers.
    ASSERT_EQ(UserControl::CurrentUIControl(), panels.arrows);
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::A, true); });
    engine.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentSteerAngle, -30.0f);

    // The wheel scheme, turned and released, is in use while it springs back.
    GameOptions::SetCurrentControl(ControlType::SteerWheel);
    ASSERT_EQ(UserControl::CurrentUIControl(), panels.wheel);
    // Sets the angle a turned wheel would have. The A key is still held and pulls left, so a
    // positive steering angle can only come from the scheme.
    panels.wheel->CurrentSteerAngle = -135.0f;
    Frame();
    EXPECT_GT(player.car->CurrentSteerAngle, 0.0f);   // wheel turned clockwise steers right
    EXPECT_FLOAT_EQ(player.car->CurrentBrake, 0.0f);  // schemes never press the foot brake

    // The scripted driver goes over both the wheel and the held key: half left of 30 degrees is
    // -15, and the brake flag gives the full 1200.
    Report([](engine::InputState& s) {
        auto& d = s.driver();
        d.active = true;
        d.steer = -0.5f;
        d.throttle = -1.0f;
        d.brake = true;
        d.handbrake = false;
    });
    Frame();
    EXPECT_FLOAT_EQ(player.car->CurrentSteerAngle, -15.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentAcceleration, -1.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentBrake, 1200.0f);
    // Resets the scripted state so that it no longer overrides other input.
    engine::Input::driver() = {};
}

TEST_F(UserControlTest, AtTheFinishThePlayerCarKeepsItsLastInputs) {
    PlayerCar player;
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::W, true); });
    engine.StepSeconds(1.0f);
    ASSERT_FLOAT_EQ(player.car->CurrentAcceleration, 1.0f);
    // The finish switches the player's control off. Nothing writes to the car afterwards, so
    // releasing W below cannot change its throttle.
    player.car->RaiseRouteFinished();
    EXPECT_FALSE(player.control->enabled());
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::W, false); });
    engine.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentAcceleration, 1.0f);
}

TEST_F(UserControlTest, TheBaseComponentHandsTheCarToItsAutomaticDriver) {
    auto& object = engine::GameObject::Create("Traffic");
    object.AddComponent<CarController>();
    auto& driver = object.AddComponent<AutoDriverProbe>();
    // Starts disabled, so that finding it enabled later proves the handover took place.
    driver.SetEnabled(false);
    auto& control = object.AddComponent<UserControl>();
    control.AutomaticDriver = driver;
    // The test never assigns ControlledCar; the control has found the car on its own object by the
    // end of this frame.
    Frame();
    control.ControlledCar->RaiseRouteFinished();
    EXPECT_TRUE(driver.enabled());
    EXPECT_FALSE(control.enabled());
}

using ControlPanelsTest = InputFixture;

TEST_F(ControlPanelsTest, ExactlyThePanelOfTheOptionIsShownAndCurrent) {
    // Chosen before the panels exist, so they have to read the option when they start and cannot
    // rely on a change event.
    GameOptions::SetCurrentControl(ControlType::SteerWheel);
    Panels panels;
    const auto shown = [&] {
        return std::vector<bool>{panels.arrows->gameObject().activeSelf(),
                                 panels.wheel->gameObject().activeSelf(),
                                 panels.tilt->gameObject().activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(UserControl::CurrentUIControl(), panels.wheel);

    // Switching the option switches panels at once.
    GameOptions::SetCurrentControl(ControlType::Accelerometr);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(UserControl::CurrentUIControl(), panels.tilt);

    // A destroyed panel is never read again and hears no more changes.
    engine::GameObject::Destroy(panels.tilt->gameObject());
    // Destruction is carried out in the frame, after which the current panel must read as null and
    // not as a stale pointer.
    Frame();
    EXPECT_EQ(UserControl::CurrentUIControl(), nullptr);
    // Three panels listened and one is gone. The two left include hidden ones, which must keep
    // listening or they could not come back when chosen, as the arrows do next.
    EXPECT_EQ(GameOptions::OnControlChanged().listenerCount(), 2u);
    GameOptions::SetCurrentControl(ControlType::Arrows);
    EXPECT_EQ(UserControl::CurrentUIControl(), panels.arrows);
}

TEST_F(ControlPanelsTest, OnDesktopMobilePanelsHideAndTheKeyboardDrives) {
    // Set before the panels are created, since each one decides its visibility for the platform it
    // finds.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    Panels panels;
    PlayerCar player;
    EXPECT_FALSE(panels.arrows->gameObject().activeSelf());
    // Hidden and current are separate states: the arrows panel is still the selected scheme, but
    // being unused it leaves the car to the keyboard.
    EXPECT_EQ(UserControl::CurrentUIControl(), panels.arrows);
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::RightArrow, true); });
    engine.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(player.car->CurrentSteerAngle, 30.0f);

    // A panel meant for every platform stays.
    engine::GameObject::Destroy(panels.arrows->gameObject());
    Frame();
    auto& object = engine::GameObject::Create("DesktopArrows");
    object.SetActive(false);
    auto& arrows = object.AddComponent<ArrowsControlUI>();
    // Has to be cleared while the object is inactive, or activation would hide the panel as it did
    // the first one.
    arrows.ShowOnlyOnMobile = false;
    object.SetActive(true);
    EXPECT_TRUE(object.activeSelf());
}

using CarControllerInputTest = InputFixture;

TEST_F(CarControllerInputTest, SteeringFollowsAtTheRegimeRateAndPedalsMapToTorques) {
    PlayerCar player;
    CarController& car = *player.car;
    player.regime->m_SteerAngleChangeSpeed = 60.0f;  // one degree per frame at 60 frames per second
    // Fixes deltaTime at 1/60 s. No frame runs after this, so the control component cannot
    // overwrite the values passed in directly.
    engine.Step(1.0f / 60.0f);
    // Outside a frame deltaTime reads the last frame's.
    car.UpdateControls(1.0f, 0.5f, false, true);
    EXPECT_NEAR(car.CurrentSteerAngle, 1.0f, 1e-4);
    // Steering moves towards the target of -30 by one degree per call, so from 1 it gets to 0 and
    // does not jump to the other side.
    car.UpdateControls(-1.0f, 0.5f, false, true);
    EXPECT_NEAR(car.CurrentSteerAngle, 0.0f, 1e-4);
    car.CurrentSteerAngle = 29.5f;
    car.UpdateControls(1.0f, 0.0f, true, false);
    EXPECT_FLOAT_EQ(car.CurrentSteerAngle, 30.0f);  // lands on the target when within a step
    EXPECT_FLOAT_EQ(car.CurrentAcceleration, 0.0f);
    EXPECT_FLOAT_EQ(car.CurrentBrake, 1200.0f);
    EXPECT_FLOAT_EQ(car.CurrentHandbrake, 0.0f);
}

TEST_F(CarControllerInputTest, WithoutARegimeOfItsOwnACarTakesTheDriftRegime) {
    // Added to an active object, so the controller starts with no regime set and must fetch one
    // itself.
    auto& car = engine::GameObject::Create("Car").AddComponent<CarController>();
    ASSERT_TRUE(car.RegimeSettings);
    EXPECT_EQ(car.RegimeSettings.get(), B::GameSettings()->DriftRegimeSettings());
}

TEST_F(CarControllerInputTest, CreationUsesTheUpgradesOfTheRaceCar) {
    // Gives level 1 to car 5 for power and durability alone; another car id or tuning type gets
    // level 0, so a wrong lookup shows in the results.
    struct Upgrades : CarUpgradeLevels::Source {
        int Level(int id, CarTuningType type) const override {
            return id == 5 && (type == CarTuningType::Power || type == CarTuningType::Durability) ? 1 : 0;
        }
    };
    struct RaceOfCar5 : RaceLink {
        int RaceCarId() const override { return 5; }
    };
    // Both services must be registered before the car is activated, because that is when it asks
    // for the race car's id and its levels.
    engine.Services().Provide<CarUpgradeLevels::Source>(std::make_shared<Upgrades>());
    engine.Services().Provide<RaceLink>(std::make_shared<RaceOfCar5>());
    auto& object = engine::GameObject::Create("Car");
    object.SetActive(false);
    auto& car = object.AddComponent<CarController>();
    car.CarConfig.DriveType = DriveType::FWD;  // MaxMotorTorque 150
    car.CarConfig.Power = CarTuning(CarTuningType::Power, {{100, 50.0f}});
    car.CarConfig.Durability = CarTuning(CarTuningType::Durability, {{100, 2.0f}});
    car.CarConfig.GearsRatio = {3.0f, 1.5f};
    car.CarConfig.MainRatio = 4.0f;
    car.CarConfig.ReversGearRatio = 3.0f;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(car.MaxMotorTorque, 100.0f);
    // Front-wheel drive limits the driven range to wheels 0 and 1, both ends included.
    EXPECT_EQ(car.FirstDriveWheel, 0);
    EXPECT_EQ(car.LastDriveWheel, 1);
    // Each ratio is multiplied by the main ratio of 4: reverse 3 gives 12, neutral is 0, then the
    // forward gears 3 and 1.5 give 12 and 6.
    EXPECT_EQ(car.AllGearsRatio, (std::vector<float>{12.0f, 0.0f, 12.0f, 6.0f}));
    EXPECT_FLOAT_EQ(car.CurrentDurability, 7.0f);
    EXPECT_EQ(car.CurrentGearIndex(), 1);

    struct Case {
        float speed, angle;
        int direction;
    };
    // Probes both limits. Speed 0.5 counts as standing and 1.0 as moving; 89.9 degrees is still
    // forwards, while exactly 90 on either side is already backwards.
    for (const Case& c : {Case{0.5f, 0, 0}, Case{1.0f, 0, 1}, Case{5, 89.9f, 1}, Case{5, 90, -1},
                          Case{5, -90, -1}, Case{5, 180, -1}}) {
        car.CurrentSpeed = c.speed;
        car.VelocityAngle = c.angle;
        EXPECT_EQ(car.CarDirection(), c.direction) << c.speed << " " << c.angle;
    }
}
