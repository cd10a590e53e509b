/*
 * Eases a camera towards a point behind and above its target and aims it at the target; Snap goes
 * there in one step, and both do nothing without a target.
 */
#include "scenes/ChaseCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kestova::scenes {

using engine::Vector3;

Vector3 ChaseCamera::Desired() const {
    const engine::Transform& t = Target->transform();
    Vector3 forward = t.forward();
    // Flattened so that the car's pitch does not move the rig. A car pointing straight up or down
    // leaves no direction, hence the fixed one.
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) forward = Vector3(0, 0, 1);
    forward = glm::normalize(forward);
    return t.position() - forward * Distance + Vector3(0.0f, Height, 0.0f);
}

void ChaseCamera::Snap() {
    if (!Target) return;
    transform().SetPosition(Desired());
    transform().LookAt(Target->transform().position() + Vector3(0.0f, LookHeight, 0.0f));
}

void ChaseCamera::LateUpdate() {
    if (!Target) return;
    // Keeps the pace independent of the frame rate: at sharpness 4 and 1/60 s the rig covers about
    // 6.4% of the gap.
    const float blend = 1.0f - std::exp(-FollowSharpness * engine::Time::deltaTime());
    transform().SetPosition(glm::mix(transform().position(), Desired(), blend));
    transform().LookAt(Target->transform().position() + Vector3(0.0f, LookHeight, 0.0f));
}

}  // namespace kestova::scenes
