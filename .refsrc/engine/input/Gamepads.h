#pragma once
// Game controllers through SDL's game-controller layer: pads are opened as they are plugged in
// (and those already there when the window opens), closed when they go, and their sticks,
// triggers and buttons reported into the input state (InputState::SetPadAxis, SetPadButton).
// The window owns one and hands it its SDL events; headless there is none, and without a pad
// nothing reaches the state.
#include <cstdint>
#include <map>

union SDL_Event;
// SDL's own name for the type.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
struct _SDL_GameController;

namespace engine {

class InputState;

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads() { Close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game-controller subsystem; false (and the game goes on without pads) when it
    // cannot. The pads already plugged in arrive as device-added events.
    bool Open();
    void Close();
    // One SDL event: a pad added or removed, an axis moved, a button. False for other events.
    bool HandleEvent(const SDL_Event& event, InputState& state);
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    bool open_ = false;
    std::map<int32_t, _SDL_GameController*> pads_;  // by SDL's instance id
};

}  // namespace engine
