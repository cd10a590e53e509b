#pragma once
// A colour as four bytes, the form of vertex colours, textures and hex colour codes.
#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to [0, 1], scaled to 255 and rounded to the nearest byte.
    static Color32 FromColor(const Color& color);
    Color ToColor() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
