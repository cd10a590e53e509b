#pragma once
// An RGBA8 image used by materials and the UI. Rows run bottom-up (row 0 is the bottom), like
// GL textures and the engine's screen space, so uv (0, 0) is the bottom-left pixel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/GlContext.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D(int width, int height, const Color& fill = Color::White());
    // `rgba` holds width × height × 4 bytes, bottom row first.
    Texture2D(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void SetPixels(std::vector<uint8_t> rgba);

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    // Shared 1×1 textures: what an unset texture property samples.
    static const std::shared_ptr<Texture2D>& White();
    static const std::shared_ptr<Texture2D>& Black();

    uint64_t version() const { return version_; }
    std::shared_ptr<GpuResource>& gpu() const { return gpu_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable std::shared_ptr<GpuResource> gpu_;
};

}  // namespace engine
