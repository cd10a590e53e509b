#pragma once
// A simulated body for its object. Its colliders are the enabled colliders on its object and on
// child objects without a rigid body of their own. The physics step moves the object; setting the
// transform's pose by code teleports the body before the next step.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class PhysicsWorld;

enum class CollisionDetectionMode { Discrete, Continuous };

// Interpolate: between physics steps the object is shown where the body was between its last two
// steps, so it moves smoothly at any frame rate (the body itself and FixedUpdate keep the stepped
// pose). None: the object jumps from step to step.
enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // the settings, not the body

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // Local to the object; follows the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& principal);
    void ResetInertiaTensor();

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose (the object's, as the last step left it).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic bodies travel there during the next step, pushing what is in the way; dynamic
    // bodies are placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void SetSleepThresholds(float linear, float angular);

    BodyId bodyId() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    PhysicsWorld* world() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    std::optional<Vector3> centerOfMass_;
    std::optional<Vector3> inertia_;
    std::optional<Vector2> sleepThresholds_;

    // Body in the world, owned by PhysicsSystem.
    PhysicsSystem* system_ = nullptr;
    BodyId body_;
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    // Set while the object shows an interpolated pose: the hierarchy version it had then, so that
    // a move by code since is not undone.
    std::optional<std::uint64_t> interpolatedVersion_;
};

}  // namespace engine
