#pragma once
// The engine's physics: one PhysicsWorld per Engine, stepped at the fixed step.
//
// FixedSimulate: bring code-moved transforms, layers and collider frames into the world
// (teleports), step the world, write the new poses of moving bodies back to their transforms.
// FixedDeliver: call OnCollisionEnter/Exit and OnTriggerEnter/Exit on every enabled component of
// the objects involved (the rigid body's object and, when it differs, the collider's own object).
// Handlers may retag, disable or destroy anything: every call goes through a snapshot of live
// references, and a component that is disabled or being destroyed by then is skipped.
//
// The system is created on first use by a Rigidbody, Collider, WheelCollider or Physics query;
// an application may also add it itself to fix its place among the systems.
#include <unordered_set>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
class Transform;

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The current engine's physics, or null / created on first use.
    static PhysicsSystem* Current();
    static PhysicsSystem& Require();

    PhysicsWorld& world() { return world_; }

    // Interpolated bodies: back to the stepped pose before the steps, shown between the last two
    // steps after them.
    void BeforeFixedSteps() override;
    void AfterFixedSteps(float alpha) override;
    void FixedSimulate(float fixedDeltaTime) override;
    void FixedDeliver() override;

    // Brings code-moved transforms and changed layers into the world now (each step does it too).
    void SyncTransforms();

    // Registration, called by the components.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Refresh(Collider& collider);  // its shape or trigger flag changed
    void Add(WheelCollider& wheel);
    void Remove(WheelCollider& wheel);

    // Sum of the pose versions of a transform and its parents: changes whenever code moves it or
    // anything above it.
    static std::uint64_t HierarchyVersion(const Transform& t);

private:
    Rigidbody* FindRigidbodyFor(const Collider& c, const Rigidbody* skip = nullptr) const;
    Rigidbody* FindRigidbodyFor(const WheelCollider& w, const Rigidbody* skip = nullptr) const;
    void Attach(Collider& c, const Rigidbody* skip = nullptr);
    void Detach(Collider& c);
    void UpdateShape(Collider& c);
    void Attach(WheelCollider& w, const Rigidbody* skip = nullptr);
    void SyncBody(Rigidbody& rb);
    void Deliver();

    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::unordered_set<const void*> live_;  // registered components, to trust event owners
    std::vector<CollisionEvent> collisions_;
    std::vector<TriggerEvent> triggers_;
};

}  // namespace engine
