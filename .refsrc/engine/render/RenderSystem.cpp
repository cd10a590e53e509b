/*
 * Runs a frame from the enabled renderers to the window: DrawCameras gathers one draw list, every
 * camera renders it, the 2D layer goes on top and the buffers are swapped. The window pointer
 * decides the mode at construction, GL with one and the null renderer without. The 2D layer is
 * created on first use, so code here checks for it before feeding or drawing it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/window/RawInput.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"

namespace engine {

RenderSystem::RenderSystem(Window* window) : window_(window), raw_(std::make_unique<RawInput>()) {
    if (window_) {
        backend_ = std::make_unique<GlRenderer>();
        Vector2Int size = window_->DrawableSize();
        Input::state().SetScreenSize(size.x, size.y);
    } else {
        backend_ = std::make_unique<NullRenderer>();
    }
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::ConnectInput(InputSystem& input) {
    if (!window_) return;
    // The callback captures this, so the system must outlive the input system's use of it. Polling
    // comes first because the later steps read the raw_ it fills.
    input.AddDevice([this] {
        window_->PollEvents(*raw_);
        ApplyRawInput(*raw_, Input::state());
        if (ui_) ui_->FeedInput(*raw_);
        if (Engine* e = Engine::TryCurrent()) ApplyWindowState(*raw_, *e);
    });
}

ImGuiLayer& RenderSystem::Ui() {
    if (!ui_) ui_ = std::make_unique<ImGuiLayer>();
    return *ui_;
}

Canvas2D& RenderSystem::Canvas() {
    ImGuiLayer& ui = Ui();
    // The first call in a frame opens the 2D frame and later calls reuse it until Render ends it.
    // Without an engine clock the step is 1/60 s.
    if (!ui.inFrame()) {
        Engine* e = Engine::TryCurrent();
        float dt = e ? e->clock.unscaledDeltaTime : 1.0f / 60.0f;
        ui.BeginFrame({Screen::width(), Screen::height()}, dt);
    }
    return ui.Canvas();
}

void RenderSystem::DrawCameras(bool markVisibility) {
    items_.clear();
    owners_.clear();
    std::vector<Camera*> cameras = Camera::allCameras();
    Camera* viewer = Camera::main();
    // Geometry is prepared once per renderer for a single viewer, the main camera or else the
    // first one, even when several cameras draw it.
    if (!viewer && !cameras.empty()) viewer = cameras.front();
    CameraView viewerView;
    if (viewer) viewerView = viewer->View();
    for (Renderer* r : Renderer::Enabled()) {
        if (!r->ShouldDraw()) continue;
        r->PrepareDraw(viewer ? &viewerView : nullptr, window_ != nullptr);
        DrawItem item;
        if (!r->FillDrawItem(item)) continue;
        // Items and owners are appended together, so index i in one, and in visible_, refers to
        // the same renderer in the other.
        items_.push_back(item);
        owners_.push_back(r);
    }
    uint64_t frame = markVisibility ? Renderer::BeginRenderedFrame() : 0;
    RenderEnvironment env = RenderSettings::Current().Environment();
    lastStats_ = {};
    camerasRendered_ = static_cast<int>(cameras.size());
    if (window_) backend_->BeginFrame(window_->DrawableSize(), QualitySettings::msaaSamples());
    // Cameras clear the target themselves, so a frame without any needs this.
    if (cameras.empty()) backend_->Clear(Color::Black());
    for (Camera* cam : cameras) {
        CameraView view = cam->View();
        RenderStats s = backend_->Render(view, env, items_, &visible_);
        BlurPass blur;
        // Blurring right after this camera's pass leaves whatever later cameras draw on top sharp.
        if (auto* effect = cam->gameObject().GetComponent<BlurEffect>(); effect && effect->Pass(blur))
            backend_->PostBlur(view.pixelSize, blur);
        // Summed per camera, so an item seen by two cameras counts twice.
        lastStats_.visible += s.visible;
        lastStats_.culled += s.culled;
        lastStats_.drawCalls += s.drawCalls;
        lastStats_.triangles += s.triangles;
        lastStats_.shadowCasterDraws += s.shadowCasterDraws;
        // Must happen inside the camera loop, because the next Render call overwrites visible_.
        if (markVisibility)
            for (size_t i = 0; i < owners_.size(); ++i)
                if (visible_[i]) owners_[i]->MarkVisible(frame);
    }
    backend_->EndFrame();
}

void RenderSystem::Render() {
    DrawCameras(true);
    if (ui_ && ui_->inFrame()) ui_->EndFrame();
    if (window_) window_->SwapBuffers();
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    if (!window_) {
        if (error) *error = "no screenshot without a display (running headless)";
        return false;
    }
    // Passing false leaves the renderers' visibility marks alone, though lastStats_ is still
    // replaced. The buffers are not swapped here.
    DrawCameras(false);
    if (ui_) ui_->DrawLastFrame();
    return Screenshot::CaptureToPng(path, window_->DrawableSize(), error);
}

}  // namespace engine
