/*
 * Tracks one pointer at a time through a press. While pressed, Update follows only the pointer
 * that started it and ignores others; otherwise it looks for a new press, touches before mouse.
 * Press and Release set the state before running callbacks, so these see the new value of
 * ButtonIsPressed.
 */
#include "car/input/CustomButton.h"

#include "engine/input/Input.h"

void CustomButton::Awake() {
    SetExecutionOrder(kExecutionOrder);
}

void CustomButton::Press(const PointerEvent& e) {
    pressed_ = true;
    pointerId_ = e.pointerId;
    lastPosition_ = e.position;
    // Copied so that a callback may add or remove listeners during the loop.
    const auto callbacks = PointerDown;
    for (const auto& callback : callbacks) callback(e);
}

void CustomButton::Release(const PointerEvent& e) {
    pressed_ = false;
    const auto callbacks = PointerUp;
    for (const auto& callback : callbacks) callback(e);
}

void CustomButton::Update() {
    using engine::Input;
    const auto& touches = Input::state().touches();
    if (pressed_) {
        // Stays false if the finger is no longer in the touch list, which then counts as a lift at
        // its last known position.
        bool held = false;
        engine::Vector2 position = lastPosition_;
        if (pointerId_ == kMousePointer) {
            held = Input::GetMouseButton(0);
            position = Input::mousePosition();
        } else {
            for (const engine::Touch& t : touches)
                if (t.fingerId == pointerId_) {
                    held = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
                    position = t.position;
                }
        }
        lastPosition_ = position;
        if (!held) Release({pointerId_, position});
        return;
    }
    for (const engine::Touch& t : touches)
        if (t.phase == engine::TouchPhase::Began && ScreenRect.Contains(t.position)) {
            Press({t.fingerId, t.position});
            return;
        }
    if (Input::GetMouseButtonDown(0) && ScreenRect.Contains(Input::mousePosition()))
        Press({kMousePointer, Input::mousePosition()});
}

void CustomButton::OnDisable() {
    if (pressed_) Release({pointerId_, lastPosition_});
}
