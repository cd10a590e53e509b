/*
 * Reduces the screen's width and height ratios to a reference size to a single scale factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(const Vector2& screen) const {
    // Stops sizes that would lead to a division by zero or the logarithm of a non-positive number.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float w = screen.x / referenceResolution.x;
    const float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // For w = 2, h = 1 and m = 0.5 this gives about 1.41, where a linear blend gives 1.5.
            return std::exp(std::log(w) + (std::log(h) - std::log(w)) * m);
        }
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
    }
    return 1.0f;
}

}  // namespace engine
