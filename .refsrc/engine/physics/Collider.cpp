/*
 * Registers a collider with the physics system while it is enabled and passes later changes on to
 * it; without a system, changes are only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// The world ids and body links keep their defaults, so a copy has to be registered on its own.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    ShapeChanged();
}

Bounds Collider::bounds() const {
    if (system_ && id_) return system_->world().GetColliderBounds(id_);
    if (!awakened()) return Bounds();  // not on a live object
    return Bounds(transform().position(), Vector3(0.0f));
}

void Collider::OnEnable() {
    PhysicsSystem::Require().Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Collider::ShapeChanged() {
    if (system_ && registered_) system_->Refresh(*this);
}

}  // namespace engine
