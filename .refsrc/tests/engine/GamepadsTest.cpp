// SDL's controller events as the window hands them over: the mapping onto the pad state, and a
// pad that goes away. No device is needed; the events are made here.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {
SDL_Event Axis(uint8_t axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
SDL_Event Button(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event Device(uint32_t type, int32_t which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}
}  // namespace

TEST(GamepadsTest, ControllerEventsDriveTheAxesButtonsAndBackKey) {
    Engine engine;
    engine.AddSystem<InputSystem>();
    Gamepads pads;
    InputState& s = Input::state();

    EXPECT_TRUE(pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), s));
    EXPECT_TRUE(pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384), s));
    EXPECT_TRUE(pads.HandleEvent(Button(SDL_CONTROLLER_BUTTON_A, true), s));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), (16384.0f / 32767.0f - 0.1f) / 0.9f, 1e-4);
    EXPECT_TRUE(Input::GetButton("Jump"));
    // Full left is -32768, one step past -1: still -1.
    pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), s);
    EXPECT_FLOAT_EQ(s.PadAxisValue(PadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // A small wobble of the stick is inside the dead zone.
    pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), s);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), s);
    pads.HandleEvent(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), s);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);

    engine.Step(1.0f / 60.0f);
    pads.HandleEvent(Button(SDL_CONTROLLER_BUTTON_BACK, true), s);
    EXPECT_TRUE(Input::backPressed());
    pads.HandleEvent(Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), s);
    pads.HandleEvent(Button(SDL_CONTROLLER_BUTTON_A, false), s);
    EXPECT_TRUE(Input::GetButton("Jump"));  // the shoulder still holds it

    // Unplugged: everything is let go at once.
    EXPECT_TRUE(pads.HandleEvent(Device(SDL_CONTROLLERDEVICEREMOVED, 7), s));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(pads.connected(), 0);
    // Without the controller subsystem an added device opens nothing; other events are not ours.
    EXPECT_TRUE(pads.HandleEvent(Device(SDL_CONTROLLERDEVICEADDED, 0), s));
    EXPECT_EQ(pads.connected(), 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.HandleEvent(key, s));
}
