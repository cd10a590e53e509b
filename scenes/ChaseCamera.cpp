#include "scenes/ChaseCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace kestova::scenes {

using engine::Vector3;

Vector3 ChaseCamera::Direction() const {
    Vector3 forward = Target->transform().forward();
    if (const engine::Rigidbody* body = Target->GetComponent<engine::Rigidbody>()) {
        Vector3 velocity = body->velocity();
        velocity.y = 0.0f;
        // Reversing keeps the camera behind the nose.
        if (glm::length(velocity) > TravelSpeed && glm::dot(velocity, forward) > 0.0f) forward = velocity;
    }
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return direction_;
    return glm::normalize(forward);
}

Vector3 ChaseCamera::Desired() {
    return Target->transform().position() - direction_ * Distance + Vector3(0.0f, Height, 0.0f);
}

void ChaseCamera::Snap() {
    if (!Target) return;
    direction_ = Direction();
    transform().SetPosition(Desired());
    transform().LookAt(Target->transform().position() + Vector3(0.0f, LookHeight, 0.0f));
}

void ChaseCamera::LateUpdate() {
    if (!Target) return;
    const float blend = 1.0f - std::exp(-FollowSharpness * engine::Time::deltaTime());
    const Vector3 turned = glm::mix(direction_, Direction(), blend);
    if (glm::length(turned) > 1e-4f) direction_ = glm::normalize(turned);
    transform().SetPosition(glm::mix(transform().position(), Desired(), blend));
    transform().LookAt(Target->transform().position() + Vector3(0.0f, LookHeight, 0.0f));
}

}  // namespace kestova::scenes
