#pragma once
// Base of the on-screen control schemes. Each panel stands for one ControlType: it is shown
// exactly when that type is the player's option, and the panel that matches becomes the input
// component's current scheme (it provides the IUserControl service until another one matches or
// it is destroyed). Panels marked ShowOnlyOnMobile hide themselves on desktop, which then
// drives with the keyboard.
#include "car/input/ControlType.h"
#include "car/input/IUserControl.h"
#include "engine/core/Component.h"

class ControlUI : public engine::Component, public IUserControl {
public:
    // After the buttons (which update first) and before the input component reads the scheme.
    static constexpr int kExecutionOrder = -100;

    ControlType ShowControlType = ControlType::Arrows;
    bool ShowOnlyOnMobile = true;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void HandleControlType(ControlType type);
};
