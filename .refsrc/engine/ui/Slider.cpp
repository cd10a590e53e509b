/*
 * Keeps one value inside a range and mirrors it in the anchors of the fill and handle. A pointer
 * position is projected onto the widget by Follow, becomes a fraction in SetNormalizedValue, and
 * reaches SetValue, which clamps, stores, shows and then notifies. Awake clamps and shows the
 * stored value without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Slider::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(gameObject());
}

float Slider::Clamped(float v) const {
    if (!std::isfinite(v)) v = minValue;
    // The limits are sorted, so a slider whose minValue is the larger one still clamps properly.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: in 0.5 to 2.5, a value of 2.5 rounds
    // to 3 and comes back to 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValue(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    // A reversed range works too: from 10 to 0, t = 0.25 gives 7.5.
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f), notify);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = t;
    }
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::Awake() {
    value_ = Clamped(value_);
    ShowValue();
}

void Slider::Follow(const Vector2& position) {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return;
    // Along the bottom edge from left to right, so a turned slider works the same way.
    const auto corners = rect->ScreenCorners();
    const Vector2 axis = corners[3] - corners[0];
    const float length2 = axis.x * axis.x + axis.y * axis.y;
    if (length2 <= 0.0f) return;
    const Vector2 d = position - corners[0];
    // The dot product over the squared length is the fraction along the edge. On a level edge 200
    // pixels long, d = (50, 30) gives 10000 / 40000 = 0.25; the height has no effect.
    SetNormalizedValue((d.x * axis.x + d.y * axis.y) / length2);
}

void Slider::OnPointerDown(int pointerId, const Vector2& position) {
    if (!IsInteractable() || dragging_) return;
    dragging_ = true;
    pointer_ = pointerId;
    Follow(position);
}

void Slider::OnPointerDrag(int pointerId, const Vector2& position) {
    if (dragging_ && pointerId == pointer_ && IsInteractable()) Follow(position);
}

void Slider::OnPointerUp(int pointerId, const Vector2& position) {
    if (!dragging_ || pointerId != pointer_) return;
    // The lift position counts as a last drag, so it must be applied while dragging_ is still set.
    OnPointerDrag(pointerId, position);
    dragging_ = false;
}

}  // namespace engine
