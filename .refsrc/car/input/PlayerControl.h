#pragma once
// The player's input component. At the finish it only stops reading input, so the car keeps its
// last inputs until the race controller stops it.
#include "car/input/UserControl.h"

class PlayerControl : public UserControl {
    ENGINE_COMPONENT(PlayerControl)
public:
    void OnFinishRace() override;
};
