#pragma once
// Put on a state of an animation state machine: sets the bool BoolStateName to NewValue when the
// state is entered and/or left. Named in a controller as {"type": "SwitchBoolState",
// "BoolStateName": "Show", "NewValue": false, "SwitchOnStateExit": true}.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace Orrindale::Kestova {

class SwitchBoolState : public engine::StateMachineBehaviour {
public:
    std::string BoolStateName;
    bool NewValue = false;
    bool SwitchOnStateEnter = false;
    bool SwitchOnStateExit = false;

    void OnStateEnter(engine::Animator& animator, int state) override;
    void OnStateExit(engine::Animator& animator, int state) override;

    static bool Register();
};

}  // namespace Orrindale::Kestova
