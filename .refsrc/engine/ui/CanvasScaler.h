#pragma once
// How a canvas' reference resolution maps onto the real screen. MatchWidthOrHeight blends the
// width and height ratios logarithmically: scale = exp(lerp(ln(w / rw), ln(h / rh), match)), so
// match 0 keeps the width, 1 the height. Expand takes the smaller ratio (the whole reference area
// stays on screen: a wide screen keeps the height, a portrait one the width); Shrink the larger.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Vector2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;

    // Pixels per reference unit; 1 for a degenerate screen or reference.
    float ScaleFactor(const Vector2& screen) const;
};

}  // namespace engine
