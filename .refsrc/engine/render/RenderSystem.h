#pragma once
// Renders the loaded scenes each frame: every enabled camera, in ascending depth, draws every
// renderer that should be drawn (see Renderer), lit by RenderSettings and the quality level;
// then the frame's 2D layer goes on top. With a window the GL renderer draws and the buffers
// are swapped; headless the null renderer does the same culling, so isVisible and the counts
// agree either way.
//
// Plugged in like every system: engine.AddSystem<RenderSystem>(window) after the input system,
// then ConnectInput so the window's events reach Input.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Window;
class InputSystem;
class ImGuiLayer;
class Renderer;
struct RawInput;

class RenderSystem : public System {
public:
    // Null window: headless.
    explicit RenderSystem(Window* window = nullptr);
    ~RenderSystem() override;

    // Makes the window's events a device of `input`: keys, pointer, touches, the screen size,
    // and closing the window asks the engine to quit.
    void ConnectInput(InputSystem& input);

    void Render() override;

    // The 2D layer of the current frame (engine screen space); drawn over the 3D at Render.
    Canvas2D& Canvas();
    ImGuiLayer& Ui();

    // Draws the last frame again and writes it as PNG. Fails (with `error`) headless.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    bool headless() const { return window_ == nullptr; }
    RenderBackend& backend() { return *backend_; }
    Window* window() const { return window_; }
    // Summed over the cameras of the last frame.
    const RenderStats& lastStats() const { return lastStats_; }
    int camerasRendered() const { return camerasRendered_; }

    // The render system of the current engine, or null.
    static RenderSystem* Current();

private:
    void DrawCameras(bool markVisibility);

    Window* window_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<ImGuiLayer> ui_;
    std::unique_ptr<RawInput> raw_;
    std::vector<DrawItem> items_;
    std::vector<Renderer*> owners_;
    std::vector<uint8_t> visible_;
    RenderStats lastStats_;
    int camerasRendered_ = 0;
};

}  // namespace engine
