#pragma once
// A widget that follows the pointers the UI's hit test gives it: a pointer that goes down on it
// (its own graphic or one of its children's being the topmost hit) is its until that pointer
// lifts, wherever it has moved by then. Each frame the pointer is held, it hears where it is.
// Not interactable through a canvas group above it, it takes no new pointer. A scroll view that
// the pointer starts dragging takes it away (OnPointerCancel) before it lifts.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class PointerTarget : public Component {
public:
    virtual void OnPointerDown(int pointerId, const Vector2& position) = 0;
    virtual void OnPointerDrag(int /*pointerId*/, const Vector2& /*position*/) {}
    virtual void OnPointerUp(int pointerId, const Vector2& position) = 0;
    // A scroll view took the pointer for a drag: it will not come up here.
    virtual void OnPointerCancel(int /*pointerId*/) {}
};

}  // namespace engine
