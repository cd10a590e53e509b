#pragma once
// The pedal and handbrake buttons every on-screen scheme has, read the same way by all of them.
#include "car/input/CustomButton.h"
#include "engine/core/Ref.h"

inline bool IsHeld(const engine::Ref<CustomButton>& button) {
    return button && button->ButtonIsPressed();
}

// Accelerate wins over brake/reverse when both are held.
inline float PedalAxis(const engine::Ref<CustomButton>& acceleration,
                       const engine::Ref<CustomButton>& deceleration) {
    if (IsHeld(acceleration)) return 1.0f;
    if (IsHeld(deceleration)) return -1.0f;
    return 0.0f;
}
