#pragma once
// The size of the game's screen in pixels: the window's drawable area, or 1280 × 720 headless.
// Kept in the input state, which taps and the pointer already measure against.
#include "engine/input/Input.h"

namespace engine {

class Screen {
public:
    static int width() { return Input::state().screenWidth(); }
    static int height() { return Input::state().screenHeight(); }
};

}  // namespace engine
