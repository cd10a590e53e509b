#pragma once
// The headless renderer: culls exactly like the GL renderer and counts what would be drawn.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderer final : public RenderBackend {
public:
    bool IsHeadless() const override { return true; }
    RenderStats Render(const CameraView& camera, const RenderEnvironment& environment,
                       std::span<const DrawItem> items, std::vector<uint8_t>* visible = nullptr) override;
    void Clear(const Color&) override {}

    const RenderStats& lastStats() const { return lastStats_; }
    int frames() const { return frames_; }

private:
    RenderStats lastStats_;
    int frames_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine
