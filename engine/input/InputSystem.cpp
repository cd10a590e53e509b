/*
 * Runs the per-frame input update: it opens a new input frame, ends what the previous frame's key
 * presses and taps began, polls the devices, applies the script commands that are due, and
 * advances the axes last so that they see this frame's input. It all goes into the one state
 * behind Input::state(). Play only swaps the script and rewinds the cursor, while a key or tap
 * command queues its own release for the next poll.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() {
    Input::state().ResetAll();
}

void InputSystem::Play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
}

bool InputSystem::scriptFinished() const {
    return !script_ || next_ >= script_->commands().size();
}

void InputSystem::PollInput() {
    InputState& s = Input::state();
    s.BeginFrame();
    // Releases run before the devices, so a device can press the same key again in this very poll.
    for (KeyCode k : releaseNextFrame_) s.SetKey(k, false);
    releaseNextFrame_.clear();
    for (int id : endTouchNextFrame_) {
        s.EndTouch(id);
        s.SetKey(KeyCode::Mouse0, false);
    }
    endTouchNextFrame_.clear();
    for (auto& d : devices_) d();
    if (script_) {
        // Script time is the game's unscaled clock, so a paused game still replays its menu taps.
        const double now = Engine::Current().clock.unscaledTime;
        // The 1e-9 absorbs rounding: a command at 0.5 still runs when the clock reads
        // 0.4999999999.
        const auto& cmds = script_->commands();
        while (next_ < cmds.size() && cmds[next_].time <= now + 1e-9) Apply(cmds[next_++]);
    }
    s.UpdateAxes(Engine::Current().clock.unscaledDeltaTime);
}

void InputSystem::Apply(const InputCommand& c) {
    InputState& s = Input::state();
    DriverInput& d = s.driver();
    switch (c.kind) {
        case InputCommand::Kind::Steer:
            d.active = true;
            d.steer = c.x;
            break;
        case InputCommand::Kind::Throttle:
            d.active = true;
            d.throttle = c.x;
            break;
        case InputCommand::Kind::Brake:
            d.active = true;
            d.brake = c.x != 0.0f;
            break;
        case InputCommand::Kind::Handbrake:
            d.active = true;
            d.handbrake = c.x != 0.0f;
            break;
        case InputCommand::Kind::Key:
            s.SetKey(c.key, true);
            releaseNextFrame_.push_back(c.key);
            break;
        case InputCommand::Kind::Hold:
            s.SetKey(c.key, true);
            break;
        case InputCommand::Kind::Release:
            s.SetKey(c.key, false);
            break;
        case InputCommand::Kind::Tap: {
            // Taps are fractions of the screen: 0.5 0.25 on 1920 by 1080 is pixel (960, 270).
            const Vector2 p(c.x * static_cast<float>(s.screenWidth()),
                            c.y * static_cast<float>(s.screenHeight()));
            const int id = nextFingerId_++;
            s.BeginTouch(id, p);
            s.SetMousePosition(p);
            s.SetKey(KeyCode::Mouse0, true);  // pointer-driven widgets see the tap as a click
            endTouchNextFrame_.push_back(id);
            break;
        }
        case InputCommand::Kind::Quit:
            Engine::Current().RequestQuit();
            break;
    }
}

}  // namespace engine
