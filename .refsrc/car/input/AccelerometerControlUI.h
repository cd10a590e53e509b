#pragma once
// Steering by tilting the device, plus the pedal and handbrake buttons. Above 20 km/h going
// forwards the car's slide angle is added, so holding the phone level steers along the slide.
#include "car/input/ControlUI.h"
#include "car/input/CustomButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CarController;

class AccelerometerControlUI : public ControlUI {
    ENGINE_COMPONENT(AccelerometerControlUI)
public:
    engine::Ref<CustomButton> AccelerationButton;
    engine::Ref<CustomButton> DecelerationButton;
    engine::Ref<CustomButton> HandbrakeButton;
    engine::Ref<engine::GameObject> AccelerometerNotSupportObject;  // shown without a tilt sensor
    float DeadZone = 5.0f;                                          // degrees of tilt
    float MaxAngle = 45.0f;                                         // degrees of tilt for full lock
    float AccelerometerLerpSpeed = 500.0f;
    // The player's car; found through its input component when not set.
    engine::Ref<CarController> Car;

    void Awake() override;
    void Update() override;

    float GetHorizontalAxis() override { return horizontal_; }
    float GetVerticalAxis() override;
    bool GetHandbrake() override;
    // Live whenever the device can tilt.
    bool ControlInUse() override;

private:
    CarController* FindCar();
    float horizontal_ = 0.0f;
};
