#pragma once
// What the window saw since the last poll, in the engine's screen space: pixels of the drawable
// area, origin bottom-left, y up. The input module turns this into key and button states.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Types.h"

namespace engine {

struct RawTouch {
    int64_t fingerId = 0;
    Vector2 position{0.0f};  // pixels, bottom-left origin
    Vector2 delta{0.0f};     // pixels since the previous event of this finger
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;
};

struct RawKeyEvent {
    KeyCode key = KeyCode::None;
    int scancode = 0;  // the SDL scancode, also for keys that KeyCode does not name
    bool down = true;
    bool repeat = false;  // held-key auto-repeat; a press is only a press when this is false
};

struct RawInput {
    // Events in the order they happened.
    std::vector<RawKeyEvent> keys;
    std::vector<RawTouch> touches;
    std::string text;  // typed characters, UTF-8

    // Mouse: position is current; buttons 0 left, 1 right, 2 middle, 3 and 4 extra.
    Vector2 mousePosition{0.0f};
    Vector2 mouseDelta{0.0f};
    Vector2 scrollDelta{0.0f};
    std::array<bool, 5> mouseHeld{};
    std::array<bool, 5> mousePressed{};   // went down at least once since the last poll
    std::array<bool, 5> mouseReleased{};  // went up at least once since the last poll
    bool mouseInWindow = false;

    // The device's accelerometer in units of gravity (screen axes, flat face up reads
    // (0, 0, -1)), when it has reported one.
    bool accelerometer = false;
    Vector3 acceleration{0.0f, 0.0f, -1.0f};

    bool quitRequested = false;
    bool resized = false;
    Vector2Int size{0, 0};  // drawable size in pixels
    bool focused = true;
    // Seconds the window spent minimised within this poll (the game stood still meanwhile).
    double minimisedSeconds = 0.0;

    // Forgets the per-poll events and keeps the states (held buttons, position, size).
    void BeginPoll() {
        keys.clear();
        touches.clear();
        text.clear();
        mouseDelta = Vector2(0.0f);
        scrollDelta = Vector2(0.0f);
        mousePressed.fill(false);
        mouseReleased.fill(false);
        quitRequested = false;
        resized = false;
        minimisedSeconds = 0.0;
    }
};

}  // namespace engine
