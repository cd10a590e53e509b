/*
 * Turns SDL controller events into changes of the shared InputState. Open has to succeed before an
 * added pad is taken up. From then on HandleEvent keeps the map of open pads in step with the add
 * and remove events, and translates axis and button events through the two lookup functions below.
 * The events' pad id is not passed on, so all pads write to one set of axes and buttons and the
 * latest report wins. Close gives back the pads first and the subsystem after them.
 */
#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Leaves `out` untouched when it returns false, so a caller may read it only after true. SDL's
// numbers are mapped by name and not cast, which keeps PadAxis free to have its own order.
bool PadAxisFrom(uint8_t sdl, PadAxis& out) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = PadAxis::TriggerLeft;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = PadAxis::TriggerRight;
            return true;
        default:
            return false;
    }
}

// Follows the same contract as PadAxisFrom. The face buttons are mapped by position: SDL's A is
// South, B is East, X is West and Y is North.
bool PadButtonFrom(uint8_t sdl, PadButton& out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = PadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = PadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = PadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}
}  // namespace

bool Gamepads::Open() {
    // A repeated call must not start the subsystem again: SDL counts the starts, and Close gives
    // back just one.
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return false;
    }
    open_ = true;
    return true;
}

void Gamepads::Close() {
    // Pads are closed while the subsystem is still running. Clearing the map and the flag makes a
    // second call harmless, as when the destructor follows an explicit Close.
    for (auto& [id, pad] : pads_)
        if (pad) SDL_GameControllerClose(pad);
    pads_.clear();
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

// True means the event was a controller event, even if nothing came of it, as with an unmapped
// button or a pad that would not open.
bool Gamepads::HandleEvent(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; the pad's events carry its instance id.
            SDL_GameController* pad = open_ ? SDL_GameControllerOpen(e.cdevice.which) : nullptr;
            if (pad) {
                const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL hands out the same controller again for a pad that is already open and
                // counts the opens, so the close below only drops the extra one.
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);  // already open (added twice at start-up)
                } else {
                    pads_[id] = pad;
                    const char* name = SDL_GameControllerName(pad);
                    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
                }
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // On removal `which` is the instance id, the key of the map, unlike the device index
            // of the added event.
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                if (it->second) SDL_GameControllerClose(it->second);
                pads_.erase(it);
                Log::Info("game controller disconnected");
            }
            // Whatever the pad held is let go; pads still there report again as they move.
            state.ReleasePad();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis;
            if (!PadAxisFrom(e.caxis.axis, axis)) return true;
            // SDL's axis runs from -32768 to 32767. Dividing by 32767 makes full right exactly 1,
            // while full left would come out just below -1 and is cut off there.
            state.SetPadAxis(axis, std::max(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (PadButtonFrom(e.cbutton.button, button))
                state.SetPadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
