/*
 * Shows the notice by activating its object, or by firing the animator's trigger when it is
 * already active; the Disable event, registered here by name, switches it off again.
 */
#include "race/hud/CloseOvertakes.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace UI {

const bool CloseOvertakes::events_ =
    engine::AnimationEvents::Register<CloseOvertakes>("Disable", &CloseOvertakes::Disable);

void CloseOvertakes::Awake() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
}

void CloseOvertakes::Show() {
    if (gameObject().activeInHierarchy()) {
        if (animator) animator->SetTrigger(ShowId);
    } else {
        gameObject().SetActive(true);
    }
}

void CloseOvertakes::Disable() {
    gameObject().SetActive(false);
}

void CloseOvertakes::OnEnable() {
    // Drops a trigger still pending from the previous showing, which would otherwise play the pop
    // twice.
    if (animator) animator->ResetTrigger(ShowId);
}

}  // namespace UI
