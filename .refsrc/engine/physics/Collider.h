#pragma once
// Base of the colliders. A collider belongs to the nearest enabled Rigidbody on its object or its
// parents (colliders under one rigid body form one compound body); without one it is static.
// A trigger collider reports overlaps (OnTriggerEnter/Exit) instead of colliding.
//
// Sizes follow the object's scale. Moving a static collider's object by code moves the collider
// before the next physics step.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);  // the settings, not the place in the world

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // World-space box around the collider; a zero box at the object while it is not simulated.
    Bounds bounds() const;
    // The rigid body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    ColliderId colliderId() const { return id_; }

    // The collider in its own object's frame, before scaling.
    virtual ColliderShape LocalShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a size or the centre changes.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;

    // Place in the world, owned by PhysicsSystem.
    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    ColliderId id_;
    BodyId ownBody_;  // the static body of a collider without a rigid body
    Rigidbody* rigidbody_ = nullptr;
    ColliderShape applied_;
    std::shared_ptr<const TriangleMesh> scaledMesh_;  // a mesh collider's mesh at its object's scale
    std::uint64_t syncedVersion_ = ~std::uint64_t(0);
    int syncedLayer_ = -1;
};

}  // namespace engine
