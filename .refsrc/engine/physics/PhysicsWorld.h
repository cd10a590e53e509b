#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class WheelCollider;

// Rigid-body world on Bullet.
//
// Bodies are static, dynamic or kinematic and carry any number of colliders: solid colliders form
// one compound shape around the body's centre of mass, trigger colliders are separate volumes that
// follow the body. Poses given and returned are those of the body's object (its origin), never of
// the centre of mass. Layers 0–31 and a symmetric collision matrix decide which bodies meet.
//
// Step(dt) runs the physics step in subSteps() internal ticks. After it, collisionEvents() and
// triggerEvents() list what began and ended during the step.
class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);

    void SetGravity(const Vector3& gravity);
    Vector3 gravity() const;
    // Internal ticks per step (2 at a 0.02 s step gives 100 Hz contacts) and solver iterations.
    void SetSubSteps(int ticks);
    int subSteps() const;
    void SetSolverIterations(int iterations);
    int solverIterations() const;

    // Layer matrix. Changing it re-pairs every body, so do it while setting up a scene.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t LayerCollisionMask(int layer) const;  // layers that layer collides with
    // Whether queries hit triggers when asked with QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers = true;

    // Bodies.
    BodyId CreateBody(BodyType type, const Vector3& position = Vector3(0.0f),
                      const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f), void* owner = nullptr,
                      int layer = 0);
    void DestroyBody(BodyId body);  // its colliders go with it; no exit events are sent
    bool IsValid(BodyId body) const;
    // A disabled body leaves the simulation and all queries; contacts and overlaps it had are
    // forgotten without exit events.
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;
    void* GetBodyOwner(BodyId body) const;
    void SetBodyOwner(BodyId body, void* owner);
    BodyType GetBodyType(BodyId body) const;
    void SetBodyType(BodyId body, BodyType type);
    int GetBodyLayer(BodyId body) const;
    void SetBodyLayer(BodyId body, int layer);

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    // Centre of mass in the object's local frame. Until set it follows the colliders (the volume
    // weighted centre of the solid ones).
    Vector3 GetCenterOfMass(BodyId body) const;
    void SetCenterOfMass(BodyId body, const Vector3& local);
    void ResetCenterOfMass(BodyId body);
    Vector3 GetWorldCenterOfMass(BodyId body) const;
    Vector3 GetInertiaTensor(BodyId body) const;  // principal moments, body frame
    void SetInertiaTensor(BodyId body, const Vector3& inertia);
    void ResetInertiaTensor(BodyId body);

    Vector3 GetPosition(BodyId body) const;
    Quaternion GetRotation(BodyId body) const;
    // Teleports the body (velocity is kept); queries see the new pose at once and the next step
    // starts from it.
    void SetPose(BodyId body, const Vector3& position, const Quaternion& rotation);
    // Kinematic bodies: move to this pose over the next step, pushing dynamic bodies on the way.
    void MovePose(BodyId body, const Vector3& position, const Quaternion& rotation);
    // The pose interpolated between the last two steps: t = 0 the previous, 1 the latest.
    void GetInterpolatedPose(BodyId body, float t, Vector3& position, Quaternion& rotation) const;

    Vector3 GetVelocity(BodyId body) const;  // of the centre of mass
    void SetVelocity(BodyId body, const Vector3& velocity);
    Vector3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vector3& angularVelocity);
    Vector3 GetPointVelocity(BodyId body, const Vector3& worldPoint) const;

    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    void SetUseGravity(BodyId body, bool useGravity);
    bool GetUseGravity(BodyId body) const;

    // Drag in 1/s: velocity loses drag · dt of itself per step.
    void SetDrag(BodyId body, float drag);
    float GetDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    float GetAngularDrag(BodyId body) const;

    // A body slower than these thresholds for two seconds sleeps until something touches or
    // pushes it.
    void SetSleepThresholds(BodyId body, float linear, float angular);
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    // Sweeps fast bodies against static and slow geometry so they cannot tunnel through thin
    // walls.
    void SetContinuousCollision(BodyId body, bool enabled);
    bool GetContinuousCollision(BodyId body) const;

    Bounds GetBodyBounds(BodyId body) const;  // world box around its solid colliders

    // Colliders. layer < 0 uses the body's layer.
    ColliderId AddCollider(BodyId body, const ColliderShape& shape, void* owner = nullptr,
                           bool isTrigger = false, int layer = -1);
    void RemoveCollider(ColliderId collider);  // no exit events are sent
    bool IsValid(ColliderId collider) const;
    void SetColliderShape(ColliderId collider, const ColliderShape& shape);
    const ColliderShape& GetColliderShape(ColliderId collider) const;
    void SetColliderEnabled(ColliderId collider, bool enabled);  // disabling sends no exit events
    bool IsColliderEnabled(ColliderId collider) const;
    void SetColliderTrigger(ColliderId collider, bool isTrigger);
    bool IsTrigger(ColliderId collider) const;
    void SetColliderLayer(ColliderId collider, int layer);  // < 0 follows the body
    int GetColliderLayer(ColliderId collider) const;
    void* GetColliderOwner(ColliderId collider) const;
    BodyId GetColliderBody(ColliderId collider) const;
    Bounds GetColliderBounds(ColliderId collider) const;

    // Queries. direction need not be normalised. The closest hit, or every hit (one per collider,
    // nearest first).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
        uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Events of the last Step.
    const std::vector<CollisionEvent>& collisionEvents() const;
    const std::vector<TriggerEvent>& triggerEvents() const;

    // Wheels register themselves with their body (WheelCollider::Attach).
    void AttachWheel(BodyId body, WheelCollider* wheel);
    void DetachWheel(BodyId body, WheelCollider* wheel);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
