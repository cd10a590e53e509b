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
    // After devices reported: advances the smoothed axes.
    void UpdateAxes(float unscaledDeltaTime);
    void ResetAll();

    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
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
        float value = 0.0f;
    };
    float RawHorizontal() const;
    float RawVertical() const;

    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up_{};
    SmoothedAxis horizontal_, vertical_;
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
    // "Horizontal" (A/D, arrows) and "Vertical" (W/S, arrows), smoothed towards the keys.
    static float GetAxis(std::string_view name) { return state().Axis(name); }
    static float GetAxisRaw(std::string_view name) { return state().AxisRaw(name); }
    // "Fire1" (left control, left mouse button) and "Jump" (space).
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
    static bool backPressed() { return GetKeyDown(KeyCode::Escape); }
    static DriverInput& driver() { return state().driver(); }

private:
    static KeyCode MouseKey(int b) {
        return b == 0 ? KeyCode::Mouse0 : b == 1 ? KeyCode::Mouse1 : KeyCode::Mouse2;
    }
};

}  // namespace engine
