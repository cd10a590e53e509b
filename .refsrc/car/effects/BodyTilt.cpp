/*
 * Turns the slide angle into a roll about the body's local z axis on each update, with no
 * smoothing between updates.
 */
#include "car/effects/BodyTilt.h"

#include <algorithm>

#include "car/handling/CarController.h"
#include "core/MathExtentions.h"
#include "engine/math/Quat.h"

void BodyTilt::Awake() {
    Car = gameObject().GetComponent<CarController>();
}

void BodyTilt::Update() {
    if (!Car) return;
    // Stays 0 below speed 1, and is still applied, so a stopping car returns upright.
    float a = 0.0f;
    if (Car->CurrentSpeed >= 1.0f) {
        const float v = Car->VelocityAngle;
        if (v > -90.0f && v < 90.0f)
            a = -v * AngleVelocityMultiplayer;
        else
            a = Orrindale::MathExtentions::LoopClamp(v + 180.0f, -180.0f, 180.0f) *
                RearAngleVelocityMultiplayer;
        const float speedShare = MaxTiltOnSpeed > 0.0f ? Car->SpeedInHour() / MaxTiltOnSpeed : 1.0f;
        // With the defaults, a 30 degree slide at 30 km/h gives -30 × 0.2 × 0.5 = -3 degrees.
        a *= std::clamp(speedShare, 0.0f, 1.0f);
    }
    Angle = std::clamp(a, -MaxAngle, MaxAngle);
    if (Body) Body->transform().SetLocalRotation(engine::Quat::AngleAxis(Angle, {0.0f, 0.0f, 1.0f}));
}
