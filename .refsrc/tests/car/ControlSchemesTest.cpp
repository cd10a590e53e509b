/*
 * Plays simulated fingers, mouse and tilt into the on-screen control schemes and checks the axes,
 * handbrake and in-use state they give. A test changes the input with Touch, Move, Lift or Report,
 * then calls Frame so that the components take it up, and only then reads the results. The panel
 * structs build each scheme on an inactive object, wire its buttons and settings, and activate it
 * last. For the wheel and tilt panels the current control type is also chosen before that
 * activation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestFixture.h"
#include "car/input/AccelerometerControlUI.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/CustomButton.h"
#include "car/input/PlayerControl.h"
#include "car/input/SteerWheelControlUI.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

namespace {

// Puts a button under the parent at a fixed pixel rectangle. The canvas is added to the parent
// with the first button and then reused, so the five buttons of the arrows panel share one.
CustomButton& MakeButton(engine::GameObject& parent, const char* name, engine::Rect rect) {
    auto& object = engine::GameObject::Create(name, &parent.transform());
    // On-screen buttons are widgets: the panel is their canvas, in pixels.
    if (parent.GetComponent<engine::Canvas>() == nullptr) parent.AddComponent<engine::Canvas>();
    auto& button = object.AddComponent<CustomButton>();
    button.SetScreenRect(rect);
    return button;
}

// Five buttons in a row, 100 pixels wide, at y 0 to 100; their centres at x 50, 150, ... 450.
struct ArrowsPanel {
    ArrowsControlUI* ui = nullptr;
    explicit ArrowsPanel(bool onlyOnMobile = true) {
        auto& object = engine::GameObject::Create("Arrows");
        object.SetActive(false);  // wired before it wakes, as a scene would be
        auto& arrows = object.AddComponent<ArrowsControlUI>();
        arrows.ShowOnlyOnMobile = onlyOnMobile;
        arrows.ShowControlType = ControlType::Arrows;
        arrows.TurnLeftButton = MakeButton(object, "Left", {0, 0, 100, 100});
        arrows.TurnRigthButton = MakeButton(object, "Right", {100, 0, 100, 100});
        arrows.AccelerationButton = MakeButton(object, "Gas", {200, 0, 100, 100});
        arrows.DecelerationButton = MakeButton(object, "Brake", {300, 0, 100, 100});
        arrows.HandbrakeButton = MakeButton(object, "Handbrake", {400, 0, 100, 100});
        ui = &arrows;
        object.SetActive(true);
    }
};

// Index 2, for example, gives x = 50 + 200 = 250, the middle of the gas button that spans 200 to
// 300. The indices follow the order in which ArrowsPanel lays out its buttons.
Vector2 ButtonCentre(int index) {
    return {50.0f + 100.0f * static_cast<float>(index), 50.0f};
}

}  // namespace

using CustomButtonTest = InputFixture;

TEST_F(CustomButtonTest, HeldFromAPressInsideUntilThatPointerLifts) {
    auto& root = engine::GameObject::Create("root");
    CustomButton& button = MakeButton(root, "b", {100, 100, 50, 50});
    int downs = 0, ups = 0;
    Vector2 downAt{0.0f};
    // The handlers write to locals of this test by reference, so they are valid only while the
    // test body runs.
    button.PointerDown.push_back([&](const PointerEvent& e) {
        ++downs;
        downAt = e.position;
    });
    button.PointerUp.push_back([&](const PointerEvent&) { ++ups; });

    Touch(1, {10, 10});  // outside: nothing
    Frame();
    EXPECT_FALSE(button.ButtonIsPressed());
    Move(1, {120, 120});  // sliding onto the button does not press it
    Frame();
    EXPECT_FALSE(button.ButtonIsPressed());

    Touch(2, {125, 130});
    Frame();
    EXPECT_TRUE(button.ButtonIsPressed());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(downAt, Vector2(125, 130));
    Move(2, {400, 400});  // still held after leaving the rectangle
    Lift(1);              // another finger lifting does not release it
    Frame(2);
    EXPECT_TRUE(button.ButtonIsPressed());
    Lift(2);
    Frame();
    EXPECT_FALSE(button.ButtonIsPressed());
    EXPECT_EQ(ups, 1);

    // The mouse presses it too.
    Report([](engine::InputState& s) {
        s.SetMousePosition({140, 140});
        s.SetKey(engine::KeyCode::Mouse0, true);
    });
    Frame();
    EXPECT_TRUE(button.ButtonIsPressed());
    // Hidden while held, it lets go.
    root.SetActive(false);
    // No frame runs in between: deactivating the parent releases the button at once. It also
    // raises PointerUp, which brings the count from 1 to 2, so listeners are not left believing it
    // is held.
    EXPECT_FALSE(button.ButtonIsPressed());
    EXPECT_EQ(ups, 2);
}

TEST_F(CustomButtonTest, ItTakesOnlyPointersTheHitTestGivesIt) {
    auto& root = engine::GameObject::Create("root");
    CustomButton& button = MakeButton(root, "b", {100, 100, 100, 100});
    // A popup's canvas above the panel, with a panel image over the button's left half.
    auto& popup = engine::GameObject::Create("popup");
    popup.AddComponent<engine::Canvas>().sortOrder = 5;
    auto& cover = engine::GameObject::Create("cover", &popup.transform());
    auto& rect = cover.AddComponent<engine::RectTransform>();
    // With anchors and pivot at the lower left corner, the cover spans x 0 to 150. The button
    // spans 100 to 200, so a touch at x 120 meets the cover and one at 180 meets the button.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {150.0f, 720.0f};
    auto& image = cover.AddComponent<engine::Image>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    struct Case {
        const char* what;
        bool coverHits, groupInteractable;
        Vector2 at;
        bool pressed;
    } cases[] = {
        {"under the cover", true, true, {120, 150}, false},
        {"beside the cover", true, true, {180, 150}, true},
        {"the cover lets pointers through", false, true, {120, 150}, true},
        {"the panel's group is not interactable", false, false, {180, 150}, false},
    };
    int finger = 0;
    for (const Case& c : cases) {
        // Each case sets both switches anew. The last one turns the cover off and touches beside
        // it, so the group alone can be what refuses the press.
        image.raycastTarget = c.coverHits;
        group.interactable = c.groupInteractable;
        Touch(++finger, c.at);
        Frame();
        EXPECT_EQ(button.ButtonIsPressed(), c.pressed) << c.what;
        // The finger is lifted and a frame run before the next case, so a press cannot carry over.
        // Each case uses a new finger id.
        Lift(finger);
        Frame();
        EXPECT_FALSE(button.ButtonIsPressed()) << c.what;
    }
}

using ArrowsTest = InputFixture;

TEST_F(ArrowsTest, AxesFromTheHeldButtons) {
    ArrowsPanel panel;
    struct Case {
        std::vector<int> held;  // button indices: left, right, gas, brake, handbrake
        float h, v;
        bool handbrake, inUse;
    };
    // Opposite buttons do not cancel out: left wins over right, and gas over brake. The handbrake
    // on its own moves neither axis but still counts as using the control.
    const Case cases[] = {
        {{}, 0, 0, false, false},     {{0}, -1, 0, false, true},     {{1}, 1, 0, false, true},
        {{0, 1}, -1, 0, false, true},  // left wins
        {{2}, 0, 1, false, true},     {{3}, 0, -1, false, true},     {{2, 3}, 0, 1, false, true},
        {{4}, 0, 0, true, true},      {{1, 2, 4}, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        // The finger id is 10 plus the button index, so every held button has its own finger and
        // the loop below lifts exactly those. The case {1, 2, 4} uses fingers 11, 12 and 14.
        for (int b : c.held) Touch(10 + b, ButtonCentre(b));
        Frame();
        ArrowsControlUI& ui = *panel.ui;
        EXPECT_EQ(ui.GetHorizontalAxis(), c.h) << "case with " << c.held.size() << " held";
        EXPECT_EQ(ui.GetVerticalAxis(), c.v);
        EXPECT_EQ(ui.GetHandbrake(), c.handbrake);
        EXPECT_EQ(ui.ControlInUse(), c.inUse);
        for (int b : c.held) Lift(10 + b);
        Frame();
        EXPECT_FALSE(ui.ControlInUse());
    }
}

using SteerWheelTest = InputFixture;

namespace {
struct WheelPanel {
    SteerWheelControlUI* ui = nullptr;
    CustomButton* wheel = nullptr;
    // Must stay the middle of the wheel button's rectangle, which runs from 200 to 400 on both
    // axes, because OnCircle places its touches around it.
    static constexpr Vector2 kCentre{300.0f, 300.0f};
    WheelPanel() {
        auto& object = engine::GameObject::Create("Wheel");
        object.SetActive(false);
        auto& steer = object.AddComponent<SteerWheelControlUI>();
        steer.ShowControlType = ControlType::SteerWheel;
        wheel = &MakeButton(object, "WheelButton", {200, 200, 200, 200});
        steer.SteerWheelButton = *wheel;
        steer.AccelerationButton = MakeButton(object, "Gas", {1000, 0, 100, 100});
        ui = &steer;
        // Chosen before the panel wakes, so that this scheme is the current UI control; the
        // dragging test asserts this before it touches anything.
        GameOptions::SetCurrentControl(ControlType::SteerWheel);
        object.SetActive(true);
    }
};

// Angles run counter-clockwise from the right, with y upwards: 0 degrees is (380, 300) and 90
// degrees is (300, 380). The default radius of 80 keeps every point inside the button, which
// reaches 100 from its centre.
Vector2 OnCircle(float degrees, float radius = 80.0f) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    return WheelPanel::kCentre + Vector2(std::cos(r), std::sin(r)) * radius;
}
}  // namespace

// Only direction counts, so (2, 2) to (1, 1) is no turn although the lengths differ. A zero vector
// has no direction and must give 0, which covers a finger exactly on the wheel's centre. A half
// turn comes out as +180.
TEST_F(SteerWheelTest, TurnBetweenIsSignedCounterClockwise) {
    const struct {
        Vector2 from, to;
        float degrees;
    } cases[] = {
        {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0}, 180},
        {{2, 2}, {1, 1}, 0},  {{0, 0}, {1, 0}, 0},    {{1, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SteerWheelControlUI::TurnBetween(c.from, c.to), c.degrees, 1e-3)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

// Beyond the dead zone the axis is -angle / 270, so 27 degrees gives -0.1. Since the zone is not
// subtracted, the axis jumps at its edge: 9 degrees gives 0, while 10 gives about -0.037.
TEST_F(SteerWheelTest, DeadZoneIsNotSubtracted) {
    WheelPanel panel;
    SteerWheelControlUI& ui = *panel.ui;
    const std::pair<float, float> cases[] = {
        {9, 0}, {-9, 0}, {27, -0.1f}, {-27, 0.1f}, {10, -10.0f / 270.0f}, {270, -1}};
    for (auto [angle, axis] : cases) {
        ui.CurrentSteerAngle = angle;
        EXPECT_NEAR(ui.GetHorizontalAxis(), axis, 1e-6) << angle;
        // Being in use depends on the angle and not on the axis, so a wheel at 9 degrees counts as
        // in use although it steers nothing.
        EXPECT_TRUE(ui.ControlInUse());
    }
    ui.CurrentSteerAngle = 0.0f;
    EXPECT_FALSE(ui.ControlInUse());
}

TEST_F(SteerWheelTest, DraggingRoundTheCentreTurnsTheWheelAndReleaseReturnsIt) {
    WheelPanel panel;
    SteerWheelControlUI& ui = *panel.ui;
    ASSERT_EQ(UserControl::CurrentUIControl(), &ui);
    Touch(1, OnCircle(0));
    Frame();
    EXPECT_TRUE(ui.WheelIsPressed);
    // The finger moves in small steps because the turn between two positions is only known up to
    // half a circle. A single jump of more than 180 degrees would read as a turn the other way.
    for (int deg = 10; deg <= 90; deg += 10) {
        Move(1, OnCircle(static_cast<float>(deg)));
        Frame();
    }
    // A quarter turn counter-clockwise steers left by a third.
    EXPECT_NEAR(ui.CurrentSteerAngle, 90.0f, 1e-2);
    EXPECT_NEAR(ui.GetHorizontalAxis(), -1.0f / 3.0f, 1e-4);
    const engine::Quaternion shown = panel.wheel->transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(shown)), 90.0f, 1e-2);

    // Winding on stops at the wheel's lock.
    for (int deg = 100; deg <= 500; deg += 10) {
        Move(1, OnCircle(static_cast<float>(deg)));
        Frame();
    }
    EXPECT_FLOAT_EQ(ui.CurrentSteerAngle, 270.0f);

    Lift(1);
    Frame();
    EXPECT_FALSE(ui.WheelIsPressed);
    // Back to centre at 360 degrees per second: 270 degrees take 0.75 s.
    engine.StepSeconds(0.5f);
    EXPECT_GT(ui.CurrentSteerAngle, 0.0f);
    engine.StepSeconds(0.3f);
    EXPECT_EQ(ui.CurrentSteerAngle, 0.0f);
    EXPECT_FALSE(ui.ControlInUse());
}

TEST_F(SteerWheelTest, TheLeftMostFingerSteers) {
    WheelPanel panel;
    SteerWheelControlUI& ui = *panel.ui;
    // This finger is at x 220 and the pedal finger at 1050, so it is the leftmost and stays the
    // one that steers.
    Touch(1, OnCircle(180));  // left of the centre: the wheel
    Frame();
    Touch(2, {1050, 50});  // the gas pedal, far right
    Frame();
    for (int i = 0; i < 5; ++i) {
        // The moves stay within the gas button, whose y runs from 0 to 100. They must leave the
        // wheel at 0 while the pedal remains held.
        Move(2, {1050.0f, 50.0f + 10.0f * static_cast<float>(i)});  // the pedal finger wobbles
        Frame();
    }
    EXPECT_FLOAT_EQ(ui.CurrentSteerAngle, 0.0f);
    EXPECT_EQ(ui.GetVerticalAxis(), 1.0f);
    // On the left side, going from 180 to 170 degrees moves the finger upwards, which turns the
    // wheel clockwise. Counter-clockwise is positive, hence -10.
    Move(1, OnCircle(170));  // clockwise
    Frame();
    EXPECT_NEAR(ui.CurrentSteerAngle, -10.0f, 1e-3);
}

using AccelerometerTest = InputFixture;

namespace {
struct TiltPanel {
    AccelerometerControlUI* ui = nullptr;
    engine::GameObject* notSupported = nullptr;
    CarController* car = nullptr;
    explicit TiltPanel(bool sensor) {
        // The sensor's state is reported before the panel wakes, since both tests check the notice
        // and the in-use state without running a frame first. An x of 0 stands for a level phone.
        engine::Input::state().SetAcceleration({0.0f, -1.0f, 0.0f}, sensor);
        auto& carObject = engine::GameObject::Create("Car");
        car = &carObject.AddComponent<CarController>();
        carObject.AddComponent<PlayerControl>();
        // Created active, so a working sensor must hide it, and without one it has to stay
        // visible.
        notSupported = &engine::GameObject::Create("NoTilt");
        auto& object = engine::GameObject::Create("Tilt");
        object.SetActive(false);
        auto& tilt = object.AddComponent<AccelerometerControlUI>();
        tilt.ShowControlType = ControlType::Accelerometr;
        tilt.AccelerometerNotSupportObject = *notSupported;
        ui = &tilt;
        GameOptions::SetCurrentControl(ControlType::Accelerometr);
        object.SetActive(true);
    }
};
}  // namespace

TEST_F(AccelerometerTest, TiltBeyondTheDeadZoneSteersAndTheSlideIsAdded) {
    TiltPanel panel(true);
    AccelerometerControlUI& ui = *panel.ui;
    EXPECT_TRUE(ui.ControlInUse());
    EXPECT_FALSE(panel.notSupported->activeSelf());
    const auto tiltDegrees = [this](float degrees) {
        // The tilt is read from x on a straight scale of 90 degrees per unit, so 25 degrees is
        // sent as about 0.278. Speed and slide angle are set before this runs, so its frame sees
        // all three together.
        Report([degrees](engine::InputState& s) { s.SetAcceleration({degrees / 90.0f, -1.0f, 0.0f}, true); });
        Frame();
    };
    // Tilt and velocity angle are in degrees and speed in metres per second: 10 is 36 km/h and 5
    // is 18 km/h, on either side of the 20 km/h limit. The axis is the expected sum of the tilt
    // and slide parts, as in 40/90 + 60/90, which is clamped to 1.
    struct Case {
        float tilt, speedMs, velocityAngle, axis;
    };
    const Case cases[] = {
        {5.0f, 0, 0, 0.0f},                   // inside the dead zone, standing
        {-5.0f, 0, 0, 0.0f},                  //
        {25.0f, 0, 0, 40.0f / 90.0f},         // (25 - 5) / 45 of full lock
        {-25.0f, 0, 0, -40.0f / 90.0f},       //
        {80.0f, 0, 0, 1.0f},                  // clamped
        {0.0f, 10.0f, 30.0f, 30.0f / 90.0f},  // level phone follows the slide above 20 km/h
        {25.0f, 10.0f, 60.0f, 1.0f},          // 40 + 60 clamped
        {0.0f, 5.0f, 30.0f, 0.0f},            // 18 km/h: too slow
        {0.0f, 10.0f, 150.0f, 0.0f},          // going backwards
    };
    for (const Case& c : cases) {
        panel.car->CurrentSpeed = c.speedMs;
        panel.car->VelocityAngle = c.velocityAngle;
        tiltDegrees(c.tilt);
        // The lerp fraction (1/60 × 500) is clamped to 1, so one frame lands on the target.
        EXPECT_NEAR(ui.GetHorizontalAxis(), c.axis, 1e-5) << "tilt " << c.tilt << " speed " << c.speedMs;
    }
}

TEST_F(AccelerometerTest, WithoutASensorTheSchemeIsNeverInUse) {
    TiltPanel panel(false);
    EXPECT_FALSE(panel.ui->ControlInUse());
    EXPECT_TRUE(panel.notSupported->activeSelf());
}
