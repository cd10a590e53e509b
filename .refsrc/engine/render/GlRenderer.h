#pragma once
// The OpenGL 3.3 renderer. Needs the window's context to be current while it lives and draws.
//
// A frame per camera: clear (sky gradient, colour or depth only), the sun's shadow map when the
// environment asks for shadows, opaque items sorted by shader and material, the sky where they
// left the frame open, then blended items back to front. Faces wind clockwise (see Mesh).
// Between BeginFrame and EndFrame with more than one sample per pixel the cameras draw into a
// multisampled target, resolved into the window at EndFrame.
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool IsHeadless() const override { return false; }
    RenderStats Render(const CameraView& camera, const RenderEnvironment& environment,
                       std::span<const DrawItem> items, std::vector<uint8_t>* visible = nullptr) override;
    void Clear(const Color& color) override;
    void PostBlur(const Vector2Int& pixelSize, const BlurPass& pass) override;
    void BeginFrame(const Vector2Int& pixelSize, int samples) override;
    void EndFrame() override;
    // Samples per pixel of the frame being drawn (0 outside a multisampled frame).
    int frameSamples() const;

    const RenderStats& lastStats() const { return lastStats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats lastStats_;
};

}  // namespace engine
