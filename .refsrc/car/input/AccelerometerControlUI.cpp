/*
 * Steers from the device's sideways tilt and takes pedals and handbrake from buttons. Update turns
 * the tilt into a target angle, adds the car's slide angle when it applies, and eases the stored
 * axis towards the result, which GetHorizontalAxis then returns.
 */
#include "car/input/AccelerometerControlUI.h"

#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "car/input/SchemeButtons.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace {
bool HasTiltSensor() {
    return engine::Input::state().accelerometerAvailable();
}
}  // namespace

void AccelerometerControlUI::Awake() {
    ControlUI::Awake();
    if (AccelerometerNotSupportObject) AccelerometerNotSupportObject->SetActive(!HasTiltSensor());
}

CarController* AccelerometerControlUI::FindCar() {
    if (!Car)
        if (auto* player = engine::Engine::Current().FindObjectOfType<PlayerControl>())
            Car = player->ControlledCar;
    return Car.get();
}

void AccelerometerControlUI::Update() {
    if (!HasTiltSensor()) return;
    using engine::Mathf;
    const float tilt = engine::Input::acceleration().x * 90.0f;
    float target = 0.0f;
    // The dead zone is subtracted, so steering grows from zero at its edge. With the defaults, a
    // tilt of 27.5 gives (27.5 - 5) / 45 = 0.5, a target of 45 degrees.
    if (tilt < -DeadZone || tilt > DeadZone)
        target = Mathf::Clamp((tilt - DeadZone * Mathf::Sign(tilt)) / MaxAngle, -1.0f, 1.0f) * 90.0f;
    if (const CarController* car = FindCar(); car && car->CarDirection() >= 0 && car->SpeedInHour() > 20.0f)
        target += car->VelocityAngle;
    const float h = Mathf::Clamp(target, -90.0f, 90.0f) / 90.0f;
    // At the default speed of 500 the factor reaches 1 in any frame of 2 ms or longer, so the axis
    // then takes the target at once.
    horizontal_ =
        Mathf::Lerp(horizontal_, h, Mathf::Clamp01(engine::Time::deltaTime() * AccelerometerLerpSpeed));
}

float AccelerometerControlUI::GetVerticalAxis() {
    return PedalAxis(AccelerationButton, DecelerationButton);
}

bool AccelerometerControlUI::GetHandbrake() {
    return IsHeld(HandbrakeButton);
}

bool AccelerometerControlUI::ControlInUse() {
    return HasTiltSensor();
}
