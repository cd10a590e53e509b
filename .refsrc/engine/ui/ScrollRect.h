#pragma once
// A scroll view: `content` (a child rect transform) moves inside the viewport, the ScrollRect's
// own rectangle, which a RectMask on the same object usually clips. A pointer that goes down
// anywhere on it, a button of the content included, drags the content once it has moved more than
// `dragThreshold` pixels: from then on the pointer is the scroll view's, and the press it began on
// a button or other widget is cancelled (no click). The content is laid out from its top-left
// corner: its pivot and anchors at the viewport's top-left, moved right and down by scrolling.
// The normalised position is 0 to 1 on each axis: x 0 shows the left end, y 1 the top.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    float dragThreshold = 10.0f;  // pixels
    CallbackList<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    // How far the content can move, in reference units (0 where it fits in the viewport).
    Vector2 ScrollRange() const;

    // From the UI system, for every pointer that goes down on it or on something inside it.
    void PointerDown(int pointerId, const Vector2& position);
    // True once the pointer has moved past the threshold: the scroll view has taken it.
    bool PointerDrag(int pointerId, const Vector2& position);
    void PointerUp(int pointerId);
    bool dragging() const { return taken_; }

    void OnDisable() override;

private:
    void MoveContent(const Vector2& anchoredPosition);

    bool down_ = false;
    bool taken_ = false;
    int pointer_ = 0;
    Vector2 start_{0.0f, 0.0f};
    Vector2 contentStart_{0.0f, 0.0f};
};

}  // namespace engine
