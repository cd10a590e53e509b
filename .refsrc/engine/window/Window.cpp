/*
 * Opens the one SDL window with its OpenGL context and turns SDL's event queue into RawInput.
 * Create brings things up in a fixed order (video subsystem, GL attributes, window, context, then
 * vsync, text input and gamepads) and undoes the steps already taken when one fails; the
 * destructor goes the other way. PollEvents is the per-poll entry point: it clears the last poll's
 * events, drains the queue, and blocks in WaitWhileMinimised when the window is minimised. Mouse
 * and touch points are converted to drawable pixels with y up before they are stored. The held-key
 * table lives across polls so that keys can be released when focus is lost.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include "engine/render/GlApi.h"

#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

namespace {

// SDL can initialise these drivers without an error although they show nothing on a screen, so a
// successful init alone does not prove there is a display. A null name, meaning no driver, counts
// as not real.
bool IsRealDisplayDriver(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

// The range checks rely on KeyCode keeping A to Z, Alpha1 to Alpha9 and F1 to F12 contiguous and
// in SDL's order. For example SDL_SCANCODE_3 lies 2 after SDL_SCANCODE_1 and gives Alpha1 + 2.
// Scancodes name physical positions, so the result does not follow the keyboard layout.
KeyCode KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        // Both Enter keys become Return, so code that needs to tell them apart has to look at the
        // raw scancode.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // a device's back key is the back key
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            // A key without a name is still reported by PollEvents, as None together with its
            // scancode.
            return KeyCode::None;
    }
}

// Gives the index into RawInput's mouse arrays. SDL numbers the middle button before the right
// one, so the values cannot simply be shifted by one. Other buttons give -1, which the caller must
// test before indexing.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Without these SDL would probe every back end (and the Wayland one complains on stderr) only to
// land on its off-screen driver, which we do not count as a display anyway.
bool DisplayNamed() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    // A variable that is set but empty counts as unset.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// Probes by starting the video subsystem and stopping it again. SDL counts these calls, so a probe
// made while a window is open does not shut down that window's video. `why` may be null and is
// written only when the answer is false.
bool Window::DisplayAvailable(std::string* why) {
    if (!DisplayNamed()) {
        if (why) *why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = IsRealDisplayDriver(driver);
    // The message is built before the subsystem is shut down, while the driver name is still
    // current.
    if (!real && why) *why = std::string("no display (video driver ") + (driver ? driver : "none") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Returns null on failure, with the reason in `error` if that is not null. Each failure path
// undoes its own steps before calling fail, and copies SDL_GetError first because the clean-up
// calls may replace SDL's message.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& message) -> std::unique_ptr<Window> {
        if (error) *error = message;
        return nullptr;
    };
    // Only one window may exist at a time: Created below and Destroyed in the destructor mark its
    // lifetime.
    if (GlContext::Generation() != 0) return fail("a window is already open");
    if (!DisplayNamed()) return fail("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver(); !IsRealDisplayDriver(driver)) {
        std::string message = std::string("no display (video driver ") + (driver ? driver : "none") + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(message);
    }

#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // GL attributes have to be set before SDL_CreateWindow, because they influence the window's
    // pixel format as well as the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Zero or a negative count turns multisampling off; 4, for instance, asks for one multisample
    // buffer with 4 samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples > 0 ? options.msaaSamples : 0);

    // High-DPI support means the drawable can have more pixels than the window has units, which is
    // why ToScreen scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas to the browser window; SDL follows it at the pixel ratio.
    flags |= SDL_WINDOW_RESIZABLE;
#endif
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Desktop fullscreen covers the screen at its current resolution instead of switching the
    // display mode.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    // With window_ null the destructor skips its own SDL_QuitSubSystem, so the count taken above
    // has to be given back here.
    if (!w->window_) {
        std::string message = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(message);
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        std::string message = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // `w` is still destroyed on return. Clearing the pointer keeps the destructor from
        // destroying the window and quitting the subsystem a second time.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(message);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
    // epoxy encodes the version as ten times the major plus the minor number, so 3.3 is 33 and 4.6
    // is 46. It asks the current context, hence the SDL_GL_MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        std::string message = "OpenGL 3.3 is required";
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        // Also keeps the destructor from calling GlContext::Destroyed for a context that Created
        // never announced.
        w->context_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(message);
    }
#endif
    GlContext::Created();
    w->fullscreen_ = options.fullscreen;
    // The swap interval belongs to the current context, so this cannot come before
    // SDL_GL_MakeCurrent.
    w->SetVsync(options.vsync);
    w->glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // SDL sends the SDL_TEXTINPUT events that fill RawInput::text only while text input is on.
    SDL_StartTextInput();
    w->gamepads_.Open();
    return w;
}

// Also runs for a Window that Create gave up on, so either pointer may be null and the gamepads
// may never have been opened.
Window::~Window() {
    gamepads_.Close();
    if (context_) {
        // Announced while the context still exists; the context then goes before the window it was
        // made for.
        GlContext::Destroyed();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}
// Sleeps in SDL_WaitEvent, so the caller gets no control back and runs no frames meanwhile.
// Restoring or showing the window ends the wait, and so does a quit request, which would otherwise
// go unanswered until the window came back. Focus changes are recorded but do not end it. An
// SDL_WaitEvent error (0) ends the loop too.
void Window::WaitWhileMinimised(RawInput& input) {
#ifdef __EMSCRIPTEN__
    (void)input;  // the page stops calling frames by itself while hidden
#else
    // A minimised game is a paused application: no frames until it comes back.
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    bool away = true;
    while (away && SDL_WaitEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            input.quitRequested = true;
            away = false;
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            away = false;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            input.focused = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.focused = false;
        }
    }
    // Added rather than assigned, since one poll can contain several minimise events. Ticks over
    // frequency give seconds: 25,000,000 ticks at 10,000,000 per second add 2.5.
    input.minimisedSeconds += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                              static_cast<double>(SDL_GetPerformanceFrequency());
#endif
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// Size in real pixels, as opposed to WindowSize, which is in the units SDL uses for mouse
// positions. On a display with a pixel ratio of 2, an 800 x 600 window has a 1600 x 1200 drawable.
Vector2Int Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

Vector2Int Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// fullscreen_ changes only after SDL accepts the switch, so a failed call leaves it describing the
// mode the window is really in.
void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void Window::SetVsync(bool vsync) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display (requestAnimationFrame).
    vsync_ = vsync;
    return;
#endif
    // Adaptive sync first (tears rather than stalls on a late frame), then plain vsync.
    if (vsync) {
        // SDL_GL_SetSwapInterval fails where adaptive sync (-1) is unsupported, and only then is 1
        // tried. vsync_ records whether either was accepted, not what was asked for.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
    }
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}
void Window::Show() {
    SDL_ShowWindow(window_);
}

// With an 800 x 600 window and a 1600 x 1200 drawable both scales are 2, so SDL's (100, 50)
// becomes (200, 1200 - 100) = (200, 1100).
Vector2 Window::ToScreen(float x, float y) const {
    // SDL reports window points with y down; the engine works in drawable pixels with y up.
    Vector2Int ws = WindowSize(), ds = DrawableSize();
    // A window size of 0 falls back to a scale of 1 instead of dividing by zero.
    float sx = ws.x > 0 ? static_cast<float>(ds.x) / static_cast<float>(ws.x) : 1.0f;
    float sy = ws.y > 0 ? static_cast<float>(ds.y) / static_cast<float>(ws.y) : 1.0f;
    return {x * sx, static_cast<float>(ds.y) - y * sy};
}

// Drains the whole queue into `input`. The caller must pass the same object each time, because
// held buttons, mouse position and focus change only when an event reports it and are otherwise
// carried over.
void Window::PollEvents(RawInput& input) {
    input.BeginPoll();
#ifdef __EMSCRIPTEN__
    // The page keeps the latest devicemotion reading (absent without a sensor).
    float motion[3] = {0.0f, 0.0f, -1.0f};
    // The script writes straight into `motion`: shifting its byte address right by 2 gives the
    // index into the heap seen as 4-byte floats. Without a reading it returns 0 and the array
    // keeps its flat, face-up default.
    input.accelerometer = EM_ASM_INT(
                              {
                                  var m = Module.kestovaMotion;
                                  if (!m) return 0;
                                  HEAPF32[($0 >> 2) + 0] = m.x;
                                  HEAPF32[($0 >> 2) + 1] = m.y;
                                  HEAPF32[($0 >> 2) + 2] = m.z;
                                  return 1;
                              },
                              motion) != 0;
    input.acceleration = {motion[0], motion[1], motion[2]};
#endif
    Vector2Int ds = DrawableSize();
    input.size = ds;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    input.resized = true;
                    // Read again at once, because finger events later in the same queue are scaled
                    // by `ds`.
                    ds = DrawableSize();
                    input.size = ds;
                } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                    input.mouseInWindow = true;
                } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                    input.mouseInWindow = false;
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Blocks inside the event loop; once the window is back, the loop goes on with
                    // whatever is still queued.
                    WaitWhileMinimised(input);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    input.focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.focused = false;
                    // Releases that happen while another window has focus never arrive; let go now.
                    for (int sc = 0; sc < static_cast<int>(heldKeys_.size()); ++sc) {
                        if (!heldKeys_[sc]) continue;
                        heldKeys_[sc] = false;
                        // Queues an ordinary key-up, so the reader of `keys` needs no special case
                        // for lost focus. Clearing the table entry first keeps a second focus loss
                        // from releasing the key again.
                        input.keys.push_back(
                            {KeyFromScancode(static_cast<SDL_Scancode>(sc)), sc, false, false});
                    }
                    for (int b = 0; b < 5; ++b) {
                        // Only buttons that were held are reported as released.
                        if (input.mouseHeld[b]) input.mouseReleased[b] = true;
                        input.mouseHeld[b] = false;
                    }
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                SDL_Scancode sc = e.key.keysym.scancode;
                // F11 and Alt+Enter belong to the window and never reach `keys`. Only the first
                // press toggles; without the repeat test, holding the key would keep flipping the
                // mode.
                bool toggle =
                    down && !e.key.repeat &&
                    (sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                                                (e.key.keysym.mod & KMOD_ALT)));
                if (toggle) {
                    ToggleFullscreen();
                    break;
                }
                if (sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                                               (e.key.keysym.mod & KMOD_ALT)))
                    break;  // the release or repeat of a toggle press
                // The bounds check protects the table from scancodes beyond its size; such keys
                // are still queued below.
                if (static_cast<size_t>(sc) < heldKeys_.size()) heldKeys_[sc] = down;
                input.keys.push_back({KeyFromScancode(sc), static_cast<int>(sc), down, e.key.repeat != 0});
                break;
            }
            case SDL_TEXTINPUT:
                input.text += e.text.text;
                break;
            case SDL_MOUSEMOTION: {
                Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // Taken from converted positions, not SDL's relative motion, so the delta is in
                // drawable pixels with y up. Events in one poll add up: moving from x 100 to 110
                // and then 125 gives 10 + 15 = 25.
                input.mouseDelta += p - input.mousePosition;
                input.mousePosition = p;
                input.mouseInWindow = true;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = MouseButtonIndex(e.button.button);
                input.mousePosition =
                    ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Tested after the position update, so a button without an index still moves the
                // pointer.
                if (b < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.mouseHeld[b] = true;
                    // Pressed and released are kept apart from held so that a quick click is not
                    // lost: down and up within one poll leaves held false but both flags true.
                    input.mousePressed[b] = true;
                } else {
                    input.mouseHeld[b] = false;
                    input.mouseReleased[b] = true;
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports reversed signs, as with natural scrolling; multiplying
                // by -1 brings both kinds to the same direction.
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.scrollDelta += Vector2(e.wheel.preciseX, e.wheel.preciseY) * dir;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                RawTouch t;
                t.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
                // SDL gives finger positions as fractions of the window with y down. On a 1000 x
                // 2000 drawable, (0.25, 0.1) becomes (250, 1800); the y delta changes sign for the
                // same reason.
                t.position = {e.tfinger.x * static_cast<float>(ds.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(ds.y)};
                t.delta = {e.tfinger.dx * static_cast<float>(ds.x), -e.tfinger.dy * static_cast<float>(ds.y)};
                t.pressure = e.tfinger.pressure;
                t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                          : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
                // One entry per event, so a finger that moved several times appears several times,
                // in order.
                input.touches.push_back(t);
                break;
            }
            default:
                // Events not handled above are offered to the gamepads, which are given the shared
                // Input state and not `input`.
                gamepads_.HandleEvent(e, Input::state());
                break;
        }
    }
}

}  // namespace engine
