#pragma once
// The renderer interface: the GL renderer in a window, the null renderer headless. Both cull the
// same way, so which renderers are visible does not depend on having a screen.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/BlurEffect.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsHeadless() const = 0;

    // Draws (or, headless, counts) `items` seen by `camera`. When `visible` is given it is
    // resized to items.size() and element i says whether item i was drawn.
    virtual RenderStats Render(const CameraView& camera, const RenderEnvironment& environment,
                               std::span<const DrawItem> items, std::vector<uint8_t>* visible = nullptr) = 0;

    // Fills the render target with the camera's clear (sky or colour); Render does this itself,
    // this is for frames with no camera at all.
    virtual void Clear(const Color& color) = 0;

    // Blurs and/or dims what is in the render target now (a camera's BlurEffect). Headless: nothing.
    virtual void PostBlur(const Vector2Int& /*pixelSize*/, const BlurPass& /*pass*/) {}

    // Brackets a frame's cameras. With more than one sample per pixel they draw multisampled (where
    // the driver can) and EndFrame resolves the frame into the window. Headless: nothing.
    virtual void BeginFrame(const Vector2Int& /*pixelSize*/, int /*samples*/) {}
    virtual void EndFrame() {}
};

// The culling both renderers share: an item is visible when it has a mesh and a material, its
// layer is in the camera's mask and its world bounds touch the frustum.
class Culling {
public:
    static bool IsVisible(const DrawItem& item, const CameraView& camera, std::span<const Plane> planes);
    // Returns the number of visible items; `visible` gets one flag per item.
    static int Cull(const CameraView& camera, std::span<const DrawItem> items, std::vector<uint8_t>& visible);
};

}  // namespace engine
