// The race HUD's own behaviour: the on-screen controls under several fingers, speed, gear and the
// rev needle with their refresh cadence, the start countdown, and the close-overtake pop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "car/handling/CarController.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/CustomButton.h"
#include "car/input/GameOptions.h"
#include "car/input/SteerWheelControlUI.h"
#include "car/input/UserControl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "race/hud/CarStateUI.h"
#include "race/hud/CloseOvertakes.h"
#include "race/hud/CountdownUI.h"
#include "race/hud/DriverOverlay.h"
#include "race/hud/DriverStepClock.h"
#include "race/hud/HudStyle.h"
#include "race/hud/MobileControls.h"
#include "race/hud/RaceHud.h"
#include "tests/support/TempDir.h"

namespace {

// A headless phone: the input system with fingers the test puts down, the UI's hit test, and the
// player's options in a store of the test's own.
struct PhoneFixture : ::testing::Test {
    testing_support::TempDir dir;
    // Built from dir's path, so it stands after dir: members are constructed in declaration order
    // and destroyed in reverse, and the store is gone before the directory object is.
    engine::SettingsStore store{dir.Path()};
    engine::Engine engine;
    engine::InputSystem& input = engine.AddSystem<engine::InputSystem>();
    engine::UISystem& ui = engine.AddSystem<engine::UISystem>();
    // Finger and key reports wait here until the input device is next polled. Several queued
    // before one Frame() therefore arrive together in that frame.
    std::vector<std::function<void(engine::InputState&)>> nextFrame;

    PhoneFixture() {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        // The queue is moved out and cleared before its reports run, so each report is applied
        // once, and one that queued another would leave it for the next poll instead of growing
        // the vector being walked.
        input.AddDevice([this] {
            auto pending = std::move(nextFrame);
            nextFrame.clear();
            for (auto& report : pending) report(engine::Input::state());
        });
        // The store and the platform are process-wide settings. They are set in the base
        // constructor so that they are in place before a derived fixture builds its controls.
        GameOptions::SetStore(&store);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }
    void Touch(int finger, engine::Vector2 p) {
        // Captured by value, because the report runs in a later Frame(), after this call's
        // arguments are gone.
        nextFrame.push_back([=](engine::InputState& s) { s.BeginTouch(finger, p); });
    }
    void Move(int finger, engine::Vector2 p) {
        nextFrame.push_back([=](engine::InputState& s) { s.MoveTouch(finger, p); });
    }
    void Lift(int finger) {
        nextFrame.push_back([=](engine::InputState& s) { s.EndTouch(finger); });
    }
    void Report(std::function<void(engine::InputState&)> report) { nextFrame.push_back(std::move(report)); }
    void Frame(int frames = 1) { engine.StepFrames(frames); }
};

struct MobileControlsTest : PhoneFixture {
    // This initialiser runs after the PhoneFixture constructor, so the asset root, the store and
    // the Android platform are already set, but before the constructor body below gives the screen
    // its size.
    MobileControls& controls = MobileControls::Build();
    MobileControlsTest() { engine::Input::state().SetScreenSize(1280, 720); }
    // Looked up afresh on each call, since the scheme can change during a test. The result is null
    // when the arrows are not the scheme shown, so callers check it first.
    ArrowsControlUI* Arrows() { return engine.FindObjectOfType<ArrowsControlUI>(); }
};

}  // namespace

TEST_F(MobileControlsTest, TwoFingersHoldSteeringAndGasTogetherAndLetGoOneByOne) {
    ArrowsControlUI* arrows = Arrows();
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(UserControl::CurrentUIControl(), arrows);
    Touch(1, arrows->TurnLeftButton->Center());
    Touch(2, arrows->AccelerationButton->Center());
    Frame();
    EXPECT_FLOAT_EQ(arrows->GetHorizontalAxis(), -1.0f);
    EXPECT_FLOAT_EQ(arrows->GetVerticalAxis(), 1.0f);
    EXPECT_TRUE(arrows->ControlInUse());

    // A third finger on the handbrake while the other two stay down.
    Touch(3, arrows->HandbrakeButton->Center());
    Frame();
    EXPECT_TRUE(arrows->GetHandbrake());
    EXPECT_FLOAT_EQ(arrows->GetHorizontalAxis(), -1.0f);

    // Only finger 1 goes up. Steering must fall back to 0 while finger 2 still holds the gas at 1,
    // which shows that each button follows its own finger.
    Lift(1);
    Frame();
    EXPECT_FLOAT_EQ(arrows->GetHorizontalAxis(), 0.0f);
    EXPECT_FLOAT_EQ(arrows->GetVerticalAxis(), 1.0f);
    Lift(2);
    Lift(3);
    Frame();
    EXPECT_FALSE(arrows->ControlInUse());
}

TEST_F(MobileControlsTest, AHeldButtonLightsUpAndTheOthersStayDark) {
    ArrowsControlUI* arrows = Arrows();
    ASSERT_NE(arrows, nullptr);
    Touch(1, arrows->DecelerationButton->Center());
    Frame();
    // Counted as well as compared: if the brake button were absent from Looks, every comparison in
    // the loop would still pass with nothing lit, and only the count of 1 would fail.
    int lit = 0;
    for (const MobileControls::ButtonLook& look : controls.Looks) {
        // Buttons of the schemes not on show are passed over, so only the visible ones are judged.
        if (!look.button->gameObject().activeInHierarchy()) continue;
        const bool accent =
            look.face->color.r == HudStyle::kAccent.r && look.face->color.g == HudStyle::kAccent.g;
        EXPECT_EQ(accent, look.button == arrows->DecelerationButton) << look.button->gameObject().name();
        lit += accent ? 1 : 0;
    }
    EXPECT_EQ(lit, 1);
}

TEST_F(MobileControlsTest, EveryButtonIsAThumbsSizeAndNoneOverlapsAnother) {
    for (ControlType type : {ControlType::Arrows, ControlType::SteerWheel, ControlType::Accelerometr}) {
        GameOptions::SetCurrentControl(type);
        // The switch gets a frame to take effect before the buttons are collected, so that the
        // rectangles are those of the new scheme.
        Frame();
        std::vector<engine::Rect> rects;
        for (CustomButton* button : engine.FindObjectsOfType<CustomButton>())
            rects.push_back(button->ScreenRect());
        // With an empty list the loops below would pass without checking anything, so a scheme
        // must first show at least three buttons.
        ASSERT_GE(rects.size(), 3u) << static_cast<int>(type);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(std::min(rects[i].width, rects[i].height), HudStyle::kTouchTarget);
            // Starting at i + 1 compares each pair once and never a button with itself: three
            // buttons give the pairs 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j]));
        }
    }
}

TEST_F(MobileControlsTest, TheWheelSchemeTurnsItsGraphicWithTheFinger) {
    GameOptions::SetCurrentControl(ControlType::SteerWheel);
    Frame();
    auto* wheel = engine.FindObjectOfType<SteerWheelControlUI>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(UserControl::CurrentUIControl(), wheel);
    EXPECT_EQ(engine.FindObjectOfType<ArrowsControlUI>(), nullptr);
    const engine::Vector2 c = wheel->SteerWheelButton->Center();
    const float r = 100.0f;
    // Down at the top of the wheel, then round a quarter turn clockwise in small steps.
    Touch(1, c + engine::Vector2(0.0f, r));
    Frame();
    for (int i = 1; i <= 9; ++i) {
        // Ten degrees a step, in radians. With the sine on x and the cosine on y, angle 0 is the
        // top of the wheel and growing angles go clockwise: step 9 is 90 degrees, about (100, 0)
        // from the centre, the wheel's right edge.
        const float a = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
        Move(1, c + engine::Vector2(std::sin(a) * r, std::cos(a) * r));
        Frame();
    }
    // Clockwise counts as negative, so the quarter turn reads -90, while the steering axis for the
    // same turn is positive.
    EXPECT_NEAR(wheel->CurrentSteerAngle, -90.0f, 0.5f);
    EXPECT_GT(wheel->GetHorizontalAxis(), 0.3f);  // turned right
    ASSERT_TRUE(controls.WheelGraphic);
    EXPECT_FLOAT_EQ(controls.WheelGraphic->rotation, wheel->CurrentSteerAngle);
    // The button itself keeps still, so its touch area stays where the thumb expects it.
    EXPECT_FLOAT_EQ(wheel->SteerWheelButton->gameObject().GetComponent<engine::RectTransform>()->rotation,
                    0.0f);
}

TEST_F(MobileControlsTest, OnTheDesktopNoSchemeShows) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    MobileControls& desktop = MobileControls::Build();
    Frame();
    // The controls the fixture built for Android are still in the scene, so finding a ControlUI is
    // no failure in itself. The check is that none found has the newly built desktop object as its
    // parent.
    for (auto* ui : engine.FindObjectsOfType<ControlUI>())
        EXPECT_NE(&ui->transform().parent()->gameObject(), &desktop.gameObject()) << ui->gameObject().name();
}

TEST(CarStateUI, SpeedGearAndNeedleTexts) {
    struct SpeedCase {
        float metresPerSecond;
        const char* text;
    };
    // Metres per second become km/h by a factor of 3.6, padded to at least three digits: 23.9
    // gives 86.04 and "086", while 400 gives 1440 and keeps all four. The minus sign comes on top
    // of the three digits, and a speed that is not a number reads as zero.
    const SpeedCase speeds[] = {
        {0.0f, "000"},          {23.9f, "086"},
        {0.5f / 3.6f, "001"},  // a half rounds away from zero
        {100.0f, "360"},        {400.0f, "1440"},
        {-5.0f / 3.6f, "-005"}, {std::numeric_limits<float>::quiet_NaN(), "000"},
    };
    for (const SpeedCase& c : speeds)
        EXPECT_EQ(CarStateUI::SpeedTextFor(c.metresPerSecond), c.text) << c.metresPerSecond;
    EXPECT_EQ(CarStateUI::GearTextFor(0), "N");
    EXPECT_EQ(CarStateUI::GearTextFor(-1), "R");
    EXPECT_EQ(CarStateUI::GearTextFor(1), "1");
    EXPECT_EQ(CarStateUI::GearTextFor(6), "6");

    CarStateUI ui;
    // The needle turns linearly with the share of the rev limit, by default from 0 to -315
    // degrees: 3500 of 7000 is half, so -157.5.
    EXPECT_FLOAT_EQ(ui.NeedleAngle(0.0f, 7000.0f), 0.0f);
    EXPECT_FLOAT_EQ(ui.NeedleAngle(7000.0f, 7000.0f), -315.0f);
    EXPECT_FLOAT_EQ(ui.NeedleAngle(3500.0f, 7000.0f), -157.5f);
    EXPECT_FLOAT_EQ(ui.NeedleAngle(3500.0f, 0.0f), 0.0f);  // a car without a rev limit
    // Both ends of the dial can be set. From 90 to -90 is a sweep of -180, and 1750 of 7000 is a
    // quarter of it: 90 - 45 = 45.
    ui.MinArrowAngle = 90.0f;
    ui.MaxArrowAngle = -90.0f;
    EXPECT_FLOAT_EQ(ui.NeedleAngle(1750.0f, 7000.0f), 45.0f);
}

TEST(CarStateUI, TheNeedleFollowsEveryFrameAndTheTextsEveryFourth) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Car");
    auto& car = object.AddComponent<CarController>();
    engine::GameObject& hud = engine::GameObject::Create("State");
    auto& needle = hud.AddComponent<engine::RectTransform>();
    engine::GameObject& speedObject = engine::GameObject::Create("Speed", &hud.transform());
    auto& speed = speedObject.AddComponent<engine::Text>();
    // A placeholder the HUD would not write itself, so a text that has not been refreshed yet can
    // be told from one showing a speed.
    speed.text = "---";
    engine::GameObject& gearObject = engine::GameObject::Create("Gear", &hud.transform());
    auto& gear = gearObject.AddComponent<engine::Text>();
    auto& ui = hud.AddComponent<CarStateUI>();
    ui.Car = &car;
    ui.SpeedText = &speed;
    ui.CurrentGearText = &gear;
    ui.TahometerArrow = &needle;

    car.CurrentSpeed = 10.0f;
    car.CurrentGear = 2;
    car.EngineRPM = car.GetMaxRPM() * 0.5f;
    std::vector<std::string> texts;
    for (int frame = 1; frame <= 8; ++frame) {
        car.EngineRPM = car.GetMaxRPM() * 0.1f * static_cast<float>(frame);
        // The speed changes every frame, so a text refreshed too early or too late would show a
        // different number. Frame 4 is 4 m/s, 14.4 km/h, hence "014"; frame 8 is 28.8 km/h, hence
        // "029".
        car.CurrentSpeed = static_cast<float>(frame);
        engine.StepFrames(1);
        EXPECT_FLOAT_EQ(needle.rotation, -315.0f * 0.1f * static_cast<float>(frame)) << frame;
        texts.push_back(speed.text);
    }
    // The placeholder for three frames, then frame 4's speed until frame 8.
    const std::vector<std::string> expected{"---", "---", "---", "014", "014", "014", "014", "029"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(gear.text, "2");
}

TEST(CountdownUI, ThreeTwoOneGoInWholeSecondsRoundedUp) {
    struct Case {
        float elapsed;
        const char* text;
    };
    // The text is the time left, rounded up: 0.99 s in leaves 2.01 and still shows 3, 1.0 s in
    // leaves exactly 2, and 2.999 s in leaves 0.001 and shows 1. Nothing left reads GO. A negative
    // elapsed time leaves 4 s, which is not capped at the countdown's length.
    const Case cases[] = {{0.0f, "3"},   {0.01f, "3"}, {0.99f, "3"}, {1.0f, "2"}, {2.5f, "1"},
                          {2.999f, "1"}, {3.0f, "GO"}, {3.8f, "GO"}, {-1.0f, "4"}};
    for (const Case& c : cases) EXPECT_EQ(CountdownUI::TextAt(3.0f, c.elapsed), c.text) << c.elapsed;
    EXPECT_EQ(CountdownUI::TextAt(0.0f, 0.0f), "GO");  // no countdown at all
    // The number starts at 1.6 times its size, is back to normal by a quarter of a second, and
    // stays there instead of shrinking further.
    EXPECT_FLOAT_EQ(CountdownUI::PopScale(0.0f), 1.6f);
    EXPECT_FLOAT_EQ(CountdownUI::PopScale(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(CountdownUI::PopScale(3.0f), 1.0f);
}

TEST(CountdownUI, CountsInScaledTimeFromWhenItIsShown) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Countdown");
    // Switched off before the component is added, so that its first activation comes only after
    // Number is set.
    object.SetActive(false);
    engine::GameObject& numberObject = engine::GameObject::Create("Number", &object.transform());
    auto& number = numberObject.AddComponent<engine::Text>();
    auto& ui = object.AddComponent<CountdownUI>();
    ui.Number = &number;
    // Longer than the whole three-second count: had the hidden time counted, the text would not be
    // 3 on activation.
    engine.StepSeconds(5.0f);  // hidden: nothing counts
    object.SetActive(true);
    // No frame has run since the activation, so the first number has to be written by the
    // activation itself.
    EXPECT_EQ(number.text, "3");
    engine.StepSeconds(1.2f);
    EXPECT_EQ(number.text, "2");
    engine.clock.timeScale = 0.0f;  // paused: the count holds
    // Had these three seconds counted, 1.2 + 3.0 would be past the end and the text would read GO.
    engine.StepSeconds(3.0f);
    EXPECT_EQ(number.text, "2");
    engine.clock.timeScale = 1.0f;
    // The count resumes from 1.2 s, and 1.2 + 2.0 = 3.2 s is past the three seconds.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(number.text, "GO");
    // Shown again, it starts again.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(number.text, "3");
}

TEST(CloseOvertakesNotice, ShowActivatesPopsAgainWhileShownAndSwitchesOffAtTheEnd) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine.AddSystem<engine::AnimatorSystem>();
    engine::Input::state().SetScreenSize(1280, 720);
    RaceHud::Parts hud = RaceHud::Build();
    ASSERT_TRUE(hud.CloseOvertakes);
    UI::CloseOvertakes& notice = *hud.CloseOvertakes;
    // The notice is built as part of the HUD and has to be off after the first frame, before
    // anything has asked for it.
    engine.StepFrames(1);
    EXPECT_FALSE(notice.gameObject().activeSelf());

    notice.Show();
    EXPECT_TRUE(notice.gameObject().activeSelf());
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(notice.gameObject().activeSelf());
    notice.Show();  // a second pass mid-pop starts it over: it lasts 1.4 s from here
    // Two seconds after the first Show, whose own 1.4 s would have ended by now. Being still
    // active shows that the second Show restarted the pop; 0.6 s later it stands at 1.6 s and is
    // over.
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(notice.gameObject().activeSelf());
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(notice.gameObject().activeSelf());
    // The trigger of a Show while it was playing is not left over for the next activation.
    notice.Show();
    // Checked straight after Show, with no frame in between that could have used the trigger up.
    EXPECT_FALSE(notice.animator->GetTrigger(UI::CloseOvertakes::ShowId));
}

TEST(DriverOverlay, AThreeFingerTapIsQuickAndExactlyThree) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, int>> fingers;  // time, fingers down from then on
        bool tap;
    };
    // The highest count of fingers and the time until all are up decide. "four" passes through
    // three but reaches four, so it is no tap; "lifted one by one" peaks at three and ends within
    // 0.3 s, so it is one. Three fingers held for 0.6 s are too slow.
    const std::vector<Case> cases = {
        {"three quick", {{0.0f, 1}, {0.05f, 3}, {0.3f, 0}}, true},
        {"three held", {{0.0f, 3}, {0.6f, 0}}, false},
        {"four", {{0.0f, 3}, {0.1f, 4}, {0.2f, 0}}, false},
        {"two", {{0.0f, 2}, {0.1f, 0}}, false},
        {"lifted one by one", {{0.0f, 3}, {0.2f, 2}, {0.3f, 0}}, true},
    };
    for (const Case& c : cases) {
        // A new overlay for each case, so no fingers seen in one carry over into the next.
        DriverOverlay overlay;
        int taps = 0;
        // Every frame of a second, sixty a second.
        std::size_t next = 0;
        int down = 0;
        for (int frame = 0; frame <= 60; ++frame) {
            const float now = static_cast<float>(frame) / 60.0f;
            // The small margin keeps rounding from pushing a change to the next frame when its
            // time falls on a frame, as 0.3 s does on frame 18. If several changes are due at
            // once, the last one holds.
            while (next < c.fingers.size() && c.fingers[next].first <= now + 1e-4f)
                down = c.fingers[next++].second;
            // Taps are summed over the whole second, so a tap reported on more than one frame
            // would fail as well as one that is missed.
            taps += overlay.SeeFingers(down, now) ? 1 : 0;
        }
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.name;
    }
}

TEST_F(MobileControlsTest, TheDriverOverlayTogglesWithF3IsKeptAndBuildsNothingUntilShown) {
    DriverOverlay& overlay = DriverOverlay::Build();
    Frame();
    EXPECT_FALSE(overlay.Shown());
    EXPECT_EQ(engine.Find("Driver Overlay Canvas"), nullptr);  // off costs no widgets
    EXPECT_EQ(engine.GetSystem<DriverStepClock>(), nullptr);
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::F3, true); });
    Frame();
    EXPECT_TRUE(overlay.Shown());
    // The fallback is the opposite of the expected value, here and at the switch-off below, so a
    // setting that was never written cannot pass for a stored one.
    EXPECT_EQ(store.GetInt(DriverOverlay::kStoreKey, 0), 1);
    ASSERT_NE(engine.Find("Driver Overlay Canvas"), nullptr);
    ASSERT_NE(engine.GetSystem<DriverStepClock>(), nullptr);
    EXPECT_TRUE(engine.GetSystem<DriverStepClock>()->running);
    // The key goes up before it is pressed again, so the second press is a new one and not the
    // first still held.
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::F3, false); });
    Frame(2);
    Report([](engine::InputState& s) { s.SetKey(engine::KeyCode::F3, true); });
    Frame();
    EXPECT_FALSE(overlay.Shown());
    EXPECT_EQ(store.GetInt(DriverOverlay::kStoreKey, 1), 0);
    EXPECT_FALSE(engine.Find("Driver Overlay Canvas") != nullptr);  // switched off with it
    // Unlike the canvas, the clock is still found after the switch-off: it stays registered with
    // the engine and only stops running.
    EXPECT_FALSE(engine.GetSystem<DriverStepClock>()->running);
    // A new scene remembers the choice.
    store.SetInt(DriverOverlay::kStoreKey, 1);
    // The choice is written straight to the store, so this second overlay can only know it by
    // reading the store. No key is pressed for it.
    DriverOverlay& again = DriverOverlay::Build();
    Frame();
    EXPECT_TRUE(again.Shown());
}

TEST(DriverOverlay, ReadsTheCarAsTheTelemetryDoes) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Car");
    auto& car = object.AddComponent<CarController>();
    car.CurrentSpeed = 20.0f;
    car.VelocityAngle = -12.5f;
    car.CurrentGear = 3;
    car.EngineRPM = 5200.0f;
    car.CurrentAcceleration = -0.5f;  // reversing throttle reads as none
    // Set as half of the car's own limit, so the expected 0.5 holds whatever that limit is.
    car.CurrentSteerAngle = car.MaxSteerAngle() * 0.5f;
    car.CurrentHandbrake = 100.0f;
    // Read without stepping the engine, so the values are those set above and no update of the car
    // has changed them. 20 m/s times 3.6 gives the 72 km/h.
    const DriverOverlay::Reading r = DriverOverlay::Read(car);
    EXPECT_FLOAT_EQ(r.speedKmh, 72.0f);
    EXPECT_FLOAT_EQ(r.slideDegrees, -12.5f);
    EXPECT_EQ(r.gear, 3);
    EXPECT_FLOAT_EQ(r.rpm, 5200.0f);
    EXPECT_FLOAT_EQ(r.throttle, 0.0f);
    EXPECT_FLOAT_EQ(r.steer, 0.5f);
    EXPECT_FLOAT_EQ(r.handbrake, 1.0f);
    for (float slip : r.slip) EXPECT_FLOAT_EQ(slip, 0.0f);  // no wheels on the ground
}
