/*
 * Turns the object at a steady rate until a touch that began off the user interface takes over,
 * then follows that touch until it ends or is cancelled. ManuallyRotating carries the drag from
 * frame to frame.
 */
#include "car/camera/CameraRotator.h"

#include "car/camera/PointerOverUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void CameraRotator::Update() {
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch = engine::Input::GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                if (!PointerOverUi::At(touch.position)) ManuallyRotating = true;
                break;
            case engine::TouchPhase::Moved:
                // A movement of 10 pixels at 0.2 turns it 2 degrees, with no frame time in the
                // product.
                if (ManuallyRotating) transform().Rotate({0.0f, touch.deltaPosition.x * TouchSpeed, 0.0f});
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                ManuallyRotating = false;
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    }
    if (!ManuallyRotating) transform().Rotate({0.0f, AutoSpeed * engine::Time::deltaTime(), 0.0f});
}
