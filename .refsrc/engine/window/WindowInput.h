#pragma once
// Turns one poll of the window's events into the engine's input state: keys, mouse buttons as
// Mouse0..2, the pointer, touches and the screen size. A press and release within one poll
// still count as a press this frame and a release this frame.
#include "engine/input/Input.h"
#include "engine/window/RawInput.h"

namespace engine {

void ApplyRawInput(const RawInput& raw, InputState& state);

class Engine;
// What the poll means for the application: a change of focus, the time spent minimised (an
// application pause: Engine::Suspend of the time away) and a closed window (a normal quit).
void ApplyWindowState(const RawInput& raw, Engine& engine);

}  // namespace engine
