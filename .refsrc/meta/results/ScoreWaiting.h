#pragma once
// The state of the results table's animation in which the player may skip the counting: while the
// animator is in it, any touch or key press skips the table (the results screen on the same
// object, else the event results' skip). Register() makes it known to animator controllers by the
// type name "ScoreWaiting"; call it before a controller that names it is set.
#include <memory>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova {

class YourScore;

class ScoreWaiting : public engine::StateMachineBehaviour {
public:
    engine::Ref<YourScore> Score;
    // The event results screen's skip, used when there is no Score.
    engine::CallbackList<> Events;

    void OnStateEnter(engine::Animator& animator, int state) override;
    void OnStateExit(engine::Animator& animator, int state) override;
    bool Active() const { return active_; }
    // Once a frame while active: a touch that began or a key that went down skips.
    void Poll();

    static bool Register();

private:
    bool active_ = false;
};

}  // namespace Orrindale::Kestova
