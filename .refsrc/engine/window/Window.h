#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. One at a time.
//
// F11 and Alt+Enter toggle fullscreen (desktop resolution) inside PollEvents; those presses are not
// reported as key events, so the game never sees a stray Enter.
#include <bitset>
#include <memory>
#include <string>

#include "engine/input/Gamepads.h"
#include "engine/math/Types.h"
#include "engine/window/RawInput.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Kestova";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
    int msaaSamples = 0;
};

class Window {
public:
    // Whether a real display can be opened. SDL falls back to its off-screen driver when there is
    // no display; that one does not count: the game then runs headless. `why` gets the reason.
    static bool DisplayAvailable(std::string* why = nullptr);

    // Null with `error` set when no window or no GL 3.3 core context could be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into `input` (after `input.BeginPoll()`). A minimised window waits here,
    // drawing nothing, until it is shown again or closed; the time away is in
    // `input.minimisedSeconds`.
    void PollEvents(RawInput& input);
    void SwapBuffers();
    void MakeCurrent();

    // Drawable size in pixels (may differ from the window size on high-density screens).
    Vector2Int DrawableSize() const;
    Vector2Int WindowSize() const;
    bool IsFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool VsyncEnabled() const { return vsync_; }
    void SetVsync(bool vsync);
    void SetTitle(const std::string& title);
    void Show();

    SDL_Window* Handle() const { return window_; }

    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRenderer() const { return glRenderer_; }

private:
    void WaitWhileMinimised(RawInput& input);
    Window() = default;
    Vector2 ToScreen(float x, float y) const;

    SDL_Window* window_ = nullptr;
    Gamepads gamepads_;  // plugged-in pads report into Input's state with the window's events
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    std::bitset<512> heldKeys_;
    std::string glVersion_;
    std::string glRenderer_;
};

}  // namespace engine
