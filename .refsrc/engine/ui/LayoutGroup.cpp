/*
 * Measures and places a group's children with one piece of code for rows and columns: sizes are
 * turned into along and across the line, worked on there, and turned back when written. Both
 * public methods start from Children(), so they agree on which objects count. PreferredSize() only
 * reads, while Layout() overwrites the children's anchors, pivot, position and size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Where the alignment puts things: 0 at the left (or top), 1 at the right (or bottom).
Vector2 AlignmentShare(TextAnchor a) {
    // Index 5 gives row 1 and column 2, so the share is (1, 0.5): right edge, half way down.
    const int index = static_cast<int>(a);
    const int row = index / 3, column = index % 3;  // rows from the bottom: lower, middle, upper
    return {0.5f * static_cast<float>(column), 0.5f * static_cast<float>(2 - row)};
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        // A child switched off takes no room and no spacing, so the ones after it close up.
        if (!child.activeSelf()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) out.push_back(rect);
    }
    return out;
}

Vector2 LayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = Children();
    float along = 0.0f, across = 0.0f;
    for (const RectTransform* c : children) {
        const Vector2 s = c->Size();
        along += horizontal_ ? s.x : s.y;
        across = std::max(across, horizontal_ ? s.y : s.x);
    }
    // Gaps lie only between children: three of them at spacing 10 add 20, and a single one adds
    // nothing.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    const float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    return horizontal_ ? Vector2(along + padX, across + padY) : Vector2(across + padX, along + padY);
}

void LayoutGroup::Layout() const {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (own == nullptr) return;
    const std::vector<RectTransform*> children = Children();
    if (children.empty()) return;
    const Vector2 size = own->Size();
    // Padding wider than the rectangle leaves zero room, not a negative size.
    const Vector2 inner(std::max(0.0f, size.x - padding.left - padding.right),
                        std::max(0.0f, size.y - padding.top - padding.bottom));
    const Vector2 share = AlignmentShare(childAlignment);
    const float n = static_cast<float>(children.size());
    const float gaps = spacing * (n - 1.0f);
    // Along the line (x for a row, y down for a column) and across it.
    const float innerAlong = horizontal_ ? inner.x : inner.y, innerAcross = horizontal_ ? inner.y : inner.x;
    const bool stretchAlong = horizontal_ ? controlChildWidth : controlChildHeight;
    const bool stretchAcross = horizontal_ ? controlChildHeight : controlChildWidth;
    std::vector<Vector2> sizes;  // (along, across)
    float total = gaps;
    for (const RectTransform* c : children) {
        const Vector2 s = c->Size();
        Vector2 la(horizontal_ ? s.x : s.y, horizontal_ ? s.y : s.x);
        // Every child gets an equal share of what the gaps leave: 320 units, three children and
        // spacing 10 give (320 - 20) / 3 = 100 each.
        if (stretchAlong) la.x = std::max(0.0f, (innerAlong - gaps) / n);
        if (stretchAcross) la.y = innerAcross;
        sizes.push_back(la);
        total += la.x;
    }
    const float shareAlong = horizontal_ ? share.x : share.y, shareAcross = horizontal_ ? share.y : share.x;
    // Negative when the children need more than there is: centred, the line sticks out equally at
    // both ends.
    float at = (innerAlong - total) * shareAlong;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 la = sizes[i];
        const float across = (innerAcross - la.y) * shareAcross;
        // From the top-left corner: x to the right, y down.
        const float x = padding.left + (horizontal_ ? at : across);
        const float y = padding.top + (horizontal_ ? across : at);
        RectTransform& c = *children[i];
        // With both anchors on one point the parent's size drops out, so sizeDelta is the child's
        // whole size. The pivot at the top-left makes the position that corner, hence the negated
        // y below.
        c.anchorMin = c.anchorMax = c.pivot = {0.0f, 1.0f};
        c.anchoredPosition = {x, -y};
        c.sizeDelta = horizontal_ ? Vector2(la.x, la.y) : Vector2(la.y, la.x);
        at += la.x + spacing;
    }
}

}  // namespace engine
