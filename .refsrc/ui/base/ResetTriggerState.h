#pragma once
// Put on a state of an animation state machine: resets the trigger TriggerName when the state is
// entered and/or left, so a trigger set while the state played does not fire it again. Named in a
// controller as {"type": "ResetTriggerState", "TriggerName": "Show", "ResetOnStateEnter": true}.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace Orrindale::Kestova {

class ResetTriggerState : public engine::StateMachineBehaviour {
public:
    std::string TriggerName;
    bool ResetOnStateEnter = false;
    bool ResetOnStateExit = false;

    void OnStateEnter(engine::Animator& animator, int state) override;
    void OnStateExit(engine::Animator& animator, int state) override;

    // Makes the type known to controllers (once; the interface base's windows call it).
    static bool Register();
};

}  // namespace Orrindale::Kestova
