#pragma once
// Lines up the active children that have a rect transform, one after another along a row
// (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), in sibling order: `padding` inside
// the edges, `spacing` between children, the line as a whole placed by `childAlignment` in what
// the padding leaves, each child across the line too. Children keep their own size unless
// `controlChildWidth` / `controlChildHeight` stretch them across the line. The UI pass lays out
// before it draws, the innermost groups first. Sizes are the canvas' reference units.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Canvas2D.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };
    Padding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    // The size the children and padding take: along the line their sum with the spacing, across
    // it the largest.
    Vector2 PreferredSize() const;
    // Places the children in the object's rectangle.
    void Layout() const;

protected:
    explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

private:
    std::vector<RectTransform*> Children() const;
    bool horizontal_;
};

}  // namespace engine
