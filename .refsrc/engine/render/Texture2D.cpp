/*
 * Stores an image as one byte array, four bytes a pixel, and converts to and from float colours on
 * access. The constructors and SetPixels keep the array at exactly width × height × 4 bytes, which
 * the index arithmetic relies on. SetPixel and SetPixels raise the version, so a reader that
 * remembers the number can tell that the pixels changed.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(std::move(rgba)) {
    // A short buffer is padded with 255, opaque white, and a long one is cut.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 × 4 + 1) × 4 = 36.
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
    ++version_;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixels(std::vector<uint8_t> rgba) {
    pixels_ = std::move(rgba);
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
    ++version_;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> t = [] {
        auto tex = std::make_shared<Texture2D>(1, 1, Color::White());
        tex->name = "white";
        return tex;
    }();
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::Black() {
    static const std::shared_ptr<Texture2D> t = [] {
        auto tex = std::make_shared<Texture2D>(1, 1, Color::Black());
        tex->name = "black";
        return tex;
    }();
    return t;
}

}  // namespace engine
