/*
 * Turns drags and normalised positions into a clamped anchored position for the content. Both ways
 * of scrolling end in MoveContent, which pins the content to the top-left corner, limits it to
 * ScrollRange and tells the listeners. A drag is measured from the pointer and content positions
 * stored by PointerDown, so errors don't build up between calls.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 ScrollRect::ScrollRange() const {
    const RectTransform* viewport = gameObject().GetComponent<RectTransform>();
    if (!content || viewport == nullptr) return {0.0f, 0.0f};
    const Vector2 c = content->Size(), v = viewport->Size();
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {0.0f, 1.0f};
    const Vector2 range = ScrollRange();
    const Vector2 p = content->anchoredPosition;
    // Content x runs from 0 down to -range.x and y from 0 up to range.y. With range.y 200 and p.y
    // 50 the result is 1 - 0.25 = 0.75. An axis with no range reads as its left or top end, which
    // also avoids dividing by zero.
    return {range.x > 0.0f ? std::clamp(-p.x / range.x, 0.0f, 1.0f) : 0.0f,
            range.y > 0.0f ? std::clamp(1.0f - p.y / range.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    if (!content) return;
    const Vector2 range = ScrollRange();
    // The finite test comes first because std::clamp would let a NaN through into the layout.
    const float x = std::isfinite(position.x) ? std::clamp(position.x, 0.0f, 1.0f) : 0.0f;
    const float y = std::isfinite(position.y) ? std::clamp(position.y, 0.0f, 1.0f) : 1.0f;
    MoveContent({-x * range.x, (1.0f - y) * range.y});
}

void ScrollRect::MoveContent(const Vector2& wanted) {
    const Vector2 range = ScrollRange();
    // Laid out from the viewport's top-left corner.
    content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
    Vector2 p = content->anchoredPosition;
    if (horizontal) p.x = std::clamp(wanted.x, -range.x, 0.0f);
    if (vertical) p.y = std::clamp(wanted.y, 0.0f, range.y);
    // A drag held against an end changes nothing and stays silent.
    if (p == content->anchoredPosition) return;
    content->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::PointerDown(int pointerId, const Vector2& position) {
    // The first pointer keeps the scroll view; a second finger is ignored until the first is
    // released.
    if (down_ || !content) return;
    down_ = true;
    taken_ = false;
    pointer_ = pointerId;
    start_ = position;
    contentStart_ = content->anchoredPosition;
}

bool ScrollRect::PointerDrag(int pointerId, const Vector2& position) {
    if (!down_ || pointerId != pointer_ || !content) return false;
    const Vector2 moved = position - start_;
    if (!taken_) {
        // Only axes that may scroll count, so a sideways swipe on a vertical list leaves the press
        // with the button under it.
        const float along =
            std::max(horizontal ? std::fabs(moved.x) : 0.0f, vertical ? std::fabs(moved.y) : 0.0f);
        if (along <= dragThreshold) return false;
        taken_ = true;
    }
    // Screen pixels to the canvas' units.
    const Canvas* canvas = content->OwningCanvas();
    const float scale =
        canvas
            ? canvas->ScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())})
            : 1.0f;
    // At a scale of 2, a drag of 30 pixels moves the content 15 units.
    MoveContent(contentStart_ + moved / (scale > 0.0f ? scale : 1.0f));
    return true;
}

void ScrollRect::PointerUp(int pointerId) {
    if (pointerId != pointer_) return;
    down_ = false;
    taken_ = false;
}

void ScrollRect::OnDisable() {
    down_ = false;
    taken_ = false;
}

}  // namespace engine
