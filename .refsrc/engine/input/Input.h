#pragma once
// What the player does this frame: keys, the named axes and buttons, mouse, touches, the tilt
// sensor and the back key. Devices (the window, input scripts, tests) feed it through state();
// game code reads it through the static getters.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};  // pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Driver inputs of the player's car set by a recorded input script; while active they replace
// what the keyboard or the on-screen controls would give.
// How a named axis follows its keys: it rises towards a held key at `sensitivity` (units per
// second), falls back to 0 at `gravity` once the keys are up, and with `snap` jumps to 0 first when
// the other key of the pair goes down. A pad's analog input on the axis counts beyond `deadZone`.
struct AxisSettings {
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    float deadZone = 0.2f;
};

// A game controller's controls, in the layout of the usual desktop pads.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

struct DriverInput {
    bool active = false;
    float steer = 0.0f;     // -1 left .. 1 right
    float throttle = 0.0f;  // -1 reverse .. 1 full
    bool brake = false;
    bool handbrake = false;
};

class InputState {
public:
    // Called once at the start of a frame, before devices report.
    void BeginFrame();
    void SetKey(KeyCode key, bool down);
    void SetMousePosition(Vector2 pixels) { mousePosition_ = pixels; }
    // Touch reports for this frame; a finger that ended disappears next frame.
    void BeginTouch(int fingerId, Vector2 pixels);
    void MoveTouch(int fingerId, Vector2 pixels);
    void EndTouch(int fingerId);
    void SetAcceleration(Vector3 a, bool available = true) {
        acceleration_ = a;
        accelerometerAvailable_ = available;
    }
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // A game controller's report: sticks -1..1 (x to the right, y down), triggers 0..1. A pad that
    // goes away leaves everything released.
    void SetPadAxis(PadAxis axis, float value);
    void SetPadButton(PadButton button, bool down);
    void ReleasePad();
    // After devices reported: advances the smoothed axes.
    void UpdateAxes(float unscaledDeltaTime);
    void ResetAll();

    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    // Some key, mouse button or pad button went down this frame.
    bool AnyKeyDown() const;
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    // The feel of "Horizontal" or "Vertical"; unknown names have the defaults and keep nothing.
    AxisSettings axisSettings(std::string_view name) const;
    void SetAxisSettings(std::string_view name, const AxisSettings& settings);
    float PadAxisValue(PadAxis a) const { return pad_[static_cast<size_t>(a)]; }
    bool PadButtonHeld(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
    bool PadButtonDown(PadButton b) const { return padDown_[static_cast<size_t>(b)]; }
    bool PadButtonUp(PadButton b) const { return padUp_[static_cast<size_t>(b)]; }
    Vector2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 acceleration() const { return acceleration_; }
    bool accelerometerAvailable() const { return accelerometerAvailable_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    DriverInput& driver() { return driver_; }

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    struct SmoothedAxis {
        AxisSettings settings;
        float value = 0.0f;  // from the keys
    };
    float RawHorizontal() const;
    float RawVertical() const;
    // The pad's share of an axis, past its dead zone.
    float PadHorizontal() const;
    float PadVertical() const;

    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up_{};
    // Steering keys rise quickly and fall twice as fast, so a tap of counter-steer is a short,
    // clean pulse; the throttle ramps more gently, so tapping it feathers the power.
    SmoothedAxis horizontal_{
        AxisSettings{.sensitivity = 4.0f, .gravity = 8.0f, .snap = true, .deadZone = 0.2f}};
    SmoothedAxis vertical_{
        AxisSettings{.sensitivity = 3.0f, .gravity = 3.0f, .snap = true, .deadZone = 0.1f}};
    std::array<float, static_cast<size_t>(PadAxis::Count)> pad_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padDown_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padUp_{};
    Vector2 mousePosition_{0.0f};
    std::vector<Touch> touches_;
    Vector3 acceleration_{0.0f, -1.0f, 0.0f};
    bool accelerometerAvailable_ = false;
    int screenWidth_ = 1280, screenHeight_ = 720;
    DriverInput driver_;
};

class Input {
public:
    static InputState& state();

    static bool GetKey(KeyCode k) { return state().Key(k); }
    static bool GetKeyDown(KeyCode k) { return state().KeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return state().KeyUp(k); }
    // "Horizontal" (A/D, arrows, pad d-pad; plus the left stick) and "Vertical" (W/S, arrows; plus
    // the right trigger less the left), the keys' share smoothed (AxisSettings), clamped to -1..1.
    static float GetAxis(std::string_view name) { return state().Axis(name); }
    static float GetAxisRaw(std::string_view name) { return state().AxisRaw(name); }
    // "Fire1" (left control, left mouse button) and "Jump" (space, pad south button or right
    // shoulder).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vector2 mousePosition() { return state().mousePosition(); }
    static bool GetMouseButton(int b) { return GetKey(MouseKey(b)); }
    static bool GetMouseButtonDown(int b) { return GetKeyDown(MouseKey(b)); }
    static bool GetMouseButtonUp(int b) { return GetKeyUp(MouseKey(b)); }
    static int touchCount() { return static_cast<int>(state().touches().size()); }
    static Touch GetTouch(int i) { return state().touches().at(static_cast<size_t>(i)); }
    static Vector3 acceleration() { return state().acceleration(); }
    // Escape (a device's back key), or a pad's Start or Back.
    static bool backPressed() {
        return GetKeyDown(KeyCode::Escape) || state().PadButtonDown(PadButton::Start) ||
               state().PadButtonDown(PadButton::Back);
    }
    static DriverInput& driver() { return state().driver(); }

private:
    static KeyCode MouseKey(int b) {
        return b == 0 ? KeyCode::Mouse0 : b == 1 ? KeyCode::Mouse1 : KeyCode::Mouse2;
    }
};

}  // namespace engine
