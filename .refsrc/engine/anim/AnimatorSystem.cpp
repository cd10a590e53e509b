#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Animate(float deltaTime) {
    // A snapshot: an event may create, switch off or destroy animators.
    for (Animator* animator : Animator::allAnimators()) {
        if (!animator->isActiveAndEnabled()) continue;
        animator->Step(animator->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                  : deltaTime);
    }
}

}  // namespace engine
