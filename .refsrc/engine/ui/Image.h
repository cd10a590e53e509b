#pragma once
// A filled shape drawn in code (no sprite files): a box, a rounded box, a circle, a ring, an arrow,
// the pause sign. `fillAmount` (0 to 1) shows part of it: from the left or right, the bottom or top,
// or a radial sweep from the top (clockwise or not) for timers and gauges. `gradient` runs from
// `color` at the bottom to `gradientTop`; an outline of `outlineWidth` units goes round the edge.
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Shape { Box, RoundedBox, Circle, Ring, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Pause };
    enum class FillMethod { Horizontal, Vertical, Radial };

    Shape shape = Shape::Box;
    float cornerRadius = 12.0f;   // units, for RoundedBox
    float ringThickness = 0.15f;  // share of the radius, for Ring
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;  // from the right or top; a radial fill counter-clockwise
    float fillAmount = 1.0f;
    bool gradient = false;
    Color gradientTop = Color::White();
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};

    // What is drawn of the shape in a rect of the widget's own units, as convex pieces.
    std::vector<std::vector<Vector2>> FilledShape(const Rect& rect) const;

    void Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const override;
};

}  // namespace engine
