/*
 * Maps an animation state to a fixed name; a value outside the enum falls past the switch and also
 * reads "None".
 */
#include "meta/results/AnimationState.h"

namespace Orrindale::Kestova {

std::string_view AnimationStateName(AnimationState state) {
    switch (state) {
        case AnimationState::None:
            return "None";
        case AnimationState::Idle:
            return "Idle";
        case AnimationState::Particles:
            return "Particles";
        case AnimationState::Done:
            return "Done";
    }
    return "None";
}

}  // namespace Orrindale::Kestova
