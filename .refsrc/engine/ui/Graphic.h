#pragma once
// A widget that draws: its colour (multiplied by the canvas groups' alpha above it) and whether
// pointers hit it. The UI pass draws the graphics of each canvas in hierarchy order (a parent
// before its children, siblings in order), so later ones lie on top; the hit test walks the other
// way and takes the first graphic that is a raycast target and contains the point.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas2D;

class Graphic : public Component {
public:
    Color color = Color::White();
    // A button's state colour, faded by the button; multiplies `color`.
    Color tint = Color::White();
    bool raycastTarget = true;

    Color DrawnColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }

    // Draws into `canvas` at `layout` with the colour's alpha multiplied by `alpha`.
    virtual void Draw(Canvas2D& canvas, const RectTransform::Layout& layout, float alpha) const = 0;
};

}  // namespace engine
