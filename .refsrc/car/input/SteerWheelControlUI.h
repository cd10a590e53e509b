#pragma once
// A steering wheel turned by dragging a finger around its centre, plus the pedal and handbrake
// buttons. Released, the wheel springs back to centre.
#include "car/input/ControlUI.h"
#include "car/input/CustomButton.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

class SteerWheelControlUI : public ControlUI {
    ENGINE_COMPONENT(SteerWheelControlUI)
public:
    engine::Ref<CustomButton> AccelerationButton;
    engine::Ref<CustomButton> DecelerationButton;
    engine::Ref<CustomButton> HandbrakeButton;
    engine::Ref<CustomButton> SteerWheelButton;  // its object turns with the wheel
    float DeadZone = 10.0f;                      // degrees of wheel that steer nothing
    float MaxSteerWheelAngle = 270.0f;
    float SteerWheelToDefaultSpeed = 360.0f;  // degrees per second back to centre
    float CurrentSteerAngle = 0.0f;           // degrees, positive counter-clockwise
    bool WheelIsPressed = false;
    engine::Vector2 PrevTouchPos{0.0f};

    void Awake() override;
    void Update() override;

    // Signed degrees from `from` to `to`, positive counter-clockwise; 0 when either is zero.
    static float TurnBetween(const engine::Vector2& from, const engine::Vector2& to);

    float GetHorizontalAxis() override;
    float GetVerticalAxis() override;
    bool GetHandbrake() override;
    bool ControlInUse() override;

private:
    engine::Vector2 PointerPosition() const;
};
