#pragma once
// Five buttons: left, right, accelerate, brake/reverse and handbrake.
#include "car/input/ControlUI.h"
#include "car/input/CustomButton.h"
#include "engine/core/Ref.h"

class ArrowsControlUI : public ControlUI {
    ENGINE_COMPONENT(ArrowsControlUI)
public:
    engine::Ref<CustomButton> TurnLeftButton;
    engine::Ref<CustomButton> TurnRigthButton;
    engine::Ref<CustomButton> AccelerationButton;
    engine::Ref<CustomButton> DecelerationButton;
    engine::Ref<CustomButton> HandbrakeButton;

    // Left wins when both are held.
    float GetHorizontalAxis() override;
    float GetVerticalAxis() override;
    bool GetHandbrake() override;
    bool ControlInUse() override;
};
