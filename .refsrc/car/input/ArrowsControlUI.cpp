/*
 * Maps five held buttons straight to full-strength axes and a handbrake flag. Nothing is smoothed
 * or remembered between calls, so each answer reflects the buttons at that moment, and an
 * unassigned button counts as not held.
 */
#include "car/input/ArrowsControlUI.h"

#include "car/input/SchemeButtons.h"

float ArrowsControlUI::GetHorizontalAxis() {
    if (IsHeld(TurnLeftButton)) return -1.0f;
    if (IsHeld(TurnRigthButton)) return 1.0f;
    return 0.0f;
}

float ArrowsControlUI::GetVerticalAxis() {
    return PedalAxis(AccelerationButton, DecelerationButton);
}

bool ArrowsControlUI::GetHandbrake() {
    return IsHeld(HandbrakeButton);
}

bool ArrowsControlUI::ControlInUse() {
    return IsHeld(TurnLeftButton) || IsHeld(TurnRigthButton) || IsHeld(AccelerationButton) ||
           IsHeld(DecelerationButton) || IsHeld(HandbrakeButton);
}
