/*
 * Replays one poll of window events into the engine. ApplyRawInput turns keys, mouse and touches
 * into calls on InputState, while ApplyWindowState hands focus, time away and a close request to
 * Engine. Both only read the poll and keep nothing between calls.
 */
#include "engine/window/WindowInput.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void ApplyRawInput(const RawInput& raw, InputState& state) {
    // A size with a zero or negative side is skipped, so the last usable screen size stays in
    // force.
    if (raw.size.x > 0 && raw.size.y > 0) state.SetScreenSize(raw.size.x, raw.size.y);
    // Events are replayed in list order, so the last one for a key decides its state. Repeats are
    // dropped because the key is already down.
    for (const RawKeyEvent& k : raw.keys)
        if (!k.repeat && k.key != KeyCode::None) state.SetKey(k.key, k.down);

    if (raw.accelerometer) state.SetAcceleration(raw.acceleration, true);
    state.SetMousePosition(raw.mousePosition);
    const KeyCode buttons[3] = {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2};
    for (int b = 0; b < 3; ++b) {
        KeyCode key = buttons[b];
        if (raw.mousePressed[b] && raw.mouseReleased[b]) {
            // Both edges in one poll: held now means it was released first, then pressed again.
            if (raw.mouseHeld[b]) {
                // The order matters: the last call has to leave the key in the state the poll
                // ended with, here held.
                state.SetKey(key, false);
                state.SetKey(key, true);
            } else {
                state.SetKey(key, true);
                state.SetKey(key, false);
            }
        } else {
            // With one edge or none, the held flag says it all, so it is simply sent again each
            // poll.
            state.SetKey(key, raw.mouseHeld[b]);
        }
    }

    for (const RawTouch& t : raw.touches) {
        int id = static_cast<int>(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                state.BeginTouch(id, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                state.MoveTouch(id, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The last position is stored before the touch ends, so the point of release is
                // not lost.
                state.MoveTouch(id, t.position);
                state.EndTouch(id);
                break;
        }
    }
}

}  // namespace engine

namespace engine {

void ApplyWindowState(const RawInput& raw, Engine& engine) {
    engine.SetApplicationFocus(raw.focused);
    // Away for less than a frame is no pause; longer than the engine allows is capped at that.
    if (raw.minimisedSeconds > 0.001)
        engine.Suspend(std::min(raw.minimisedSeconds, Engine::kMaxSuspendSeconds));
    if (raw.quitRequested) engine.RequestQuit();
}

}  // namespace engine
