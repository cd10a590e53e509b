#pragma once
// The OpenGL 3.3 renderer. Needs the window's context to be current while it lives and draws.
//
// A frame per camera: clear (sky gradient, colour or depth only), the sun's shadow map when the
// environment asks for shadows, opaque items sorted by shader and material, then blended items
// back to front. Faces wind clockwise (see Mesh).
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

    const RenderStats& lastStats() const { return lastStats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats lastStats_;
};

}  // namespace engine
