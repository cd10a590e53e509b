/*
 * Flips a stored flag on a completed tap and shows or hides the mark to match. OnPointerDown
 * remembers one pointer, and OnPointerUp repeats the hit test at the lift position before SetIsOn
 * updates the mark and then the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Toggle::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(gameObject());
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::OnPointerDown(int pointerId, const Vector2&) {
    if (!IsInteractable() || down_) return;
    down_ = true;
    pointer_ = pointerId;
}

void Toggle::OnPointerUp(int pointerId, const Vector2& position) {
    if (!down_ || pointerId != pointer_) return;
    // Cleared before the checks, so the press ends even when no flip follows.
    down_ = false;
    if (IsInteractable() && UISystem::TargetOf(UISystem::Raycast(position)) == this) SetIsOn(!isOn_);
}

}  // namespace engine
