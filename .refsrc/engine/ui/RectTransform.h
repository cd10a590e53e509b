#pragma once
// Where a widget sits on the screen: a rectangle laid out in its parent's rectangle (the nearest
// ancestor with a RectTransform, or the Canvas it is drawn on), in the canvas' reference units.
//   size  = (anchorMax − anchorMin) × parent size + sizeDelta
//   pivot = the parent's point lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// The rectangle then turns by `rotation` degrees (counter-clockwise about the screen's z) and scales
// by `scale` about its pivot. Screen positions are pixels from the bottom-left corner.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};

    // Stretches over the whole parent: anchors 0 to 1, no size delta, centred.
    void StretchToParent();

    struct Layout {
        Rect rect;          // in the widget's own units, the pivot at the origin
        Affine2D toScreen;  // from those units to screen pixels
    };
    // Laid out against the current screen (the canvas' scale included).
    Layout ComputeLayout() const;
    // The rectangle's size in reference units.
    Vector2 Size() const { return ComputeLayout().rect.Size(); }
    // Bottom-left, top-left, top-right, bottom-right on the screen.
    std::array<Vector2, 4> ScreenCorners() const;
    // The smallest upright screen rectangle around the corners.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(const Vector2& point) const;

    // The rect transform this one is laid out in, or null at the top of a canvas.
    RectTransform* ParentRect() const;
    // The canvas it is drawn on: its own object's or the nearest ancestor's; null when none.
    Canvas* OwningCanvas() const;
};

}  // namespace engine
