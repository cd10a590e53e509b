/*
 * Tracks which pointer holds the button and tells listeners when the hold begins and ends. The
 * first pointer down owns the press until it lifts, is cancelled or the button is disabled; events
 * from other pointers are ignored meanwhile. Both ends go through Press and Release, which keep
 * the flag and the callbacks in step.
 */
#include "car/input/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"

void CustomButton::Awake() {
    SetExecutionOrder(kExecutionOrder);
    engine::GameObject& object = gameObject();
    if (object.GetComponent<engine::RectTransform>() == nullptr) object.AddComponent<engine::RectTransform>();
    if (object.GetComponent<engine::HitArea>() == nullptr) object.AddComponent<engine::HitArea>();
}

engine::Rect CustomButton::ScreenRect() const {
    const auto* layout = gameObject().GetComponent<engine::RectTransform>();
    return layout ? layout->ScreenRect() : engine::Rect();
}

void CustomButton::SetScreenRect(const engine::Rect& rect) {
    engine::GameObject& object = gameObject();
    auto* layout = object.GetComponent<engine::RectTransform>();
    if (layout == nullptr) layout = &object.AddComponent<engine::RectTransform>();
    // Repeats the checks of Awake, so a rectangle can be set before Awake has run.
    if (object.GetComponent<engine::HitArea>() == nullptr) object.AddComponent<engine::HitArea>();
    // Laid out in the canvas' pixels from its bottom-left corner.
    layout->anchorMin = layout->anchorMax = layout->pivot = {0.0f, 0.0f};
    layout->anchoredPosition = {rect.x, rect.y};
    layout->sizeDelta = {rect.width, rect.height};
}

void CustomButton::Press(const PointerEvent& e) {
    pressed_ = true;
    pointerId_ = e.pointerId;
    lastPosition_ = e.position;
    // The state is already set, so a callback that asks sees the button held. Iterating over a
    // copy lets callbacks add or remove listeners.
    const auto callbacks = PointerDown;
    for (const auto& callback : callbacks) callback(e);
}

void CustomButton::Release(const PointerEvent& e) {
    pressed_ = false;
    const auto callbacks = PointerUp;
    for (const auto& callback : callbacks) callback(e);
}

void CustomButton::OnPointerDown(int pointerId, const engine::Vector2& position) {
    if (!pressed_) Press({pointerId, position});
}

void CustomButton::OnPointerDrag(int pointerId, const engine::Vector2& position) {
    if (pressed_ && pointerId == pointerId_) lastPosition_ = position;
}

void CustomButton::OnPointerUp(int pointerId, const engine::Vector2& position) {
    if (pressed_ && pointerId == pointerId_) Release({pointerId, position});
}

void CustomButton::OnDisable() {
    // No pointer event exists here, so the release is reported with the stored pointer and its
    // last known position.
    if (pressed_) Release({pointerId_, lastPosition_});
}
