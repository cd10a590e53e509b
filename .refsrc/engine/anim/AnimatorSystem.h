#pragma once
// Steps every enabled Animator once a frame at the Animate stage, after LateUpdate: by the
// frame's scaled time, or its real time for animators in UpdateMode::UnscaledTime.
#include "engine/core/System.h"

namespace engine {

class AnimatorSystem : public System {
public:
    void Animate(float deltaTime) override;
};

}  // namespace engine
