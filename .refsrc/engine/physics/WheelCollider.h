#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

class PhysicsWorld;
class PhysicsSystem;
class Rigidbody;

// Suspension spring: the spring holds the body's share of weight (the sprung mass) at
// targetPosition, measured along the travel from full extension (0) to full compression (1).
struct JointSpring {
    float spring = 35000.0f;  // newtons per metre
    float damper = 4500.0f;   // newtons per metre per second
    float targetPosition = 0.5f;
};

// The ground under a wheel as the last physics step saw it.
struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector3 forwardDir{0.0f, 0.0f, 1.0f};
    Vector3 sidewaysDir{1.0f, 0.0f, 0.0f};
    float force = 0.0f;         // suspension load, newtons
    float forwardSlip = 0.0f;   // slip ratio, −1 locked … +1 spinning on the spot
    float sidewaysSlip = 0.0f;  // tangent of the slip angle, positive sliding right
    BodyId bodyId;
    ColliderId colliderId;
    void* bodyOwner = nullptr;
    void* colliderOwner = nullptr;
    int layer = 0;  // layer of the collider under the wheel

    Collider* collider() const { return static_cast<Collider*>(colliderOwner); }
};

enum class WheelCastMode { Ray, Sphere };

// A wheel on a rigid body: a cast suspension, a spinning wheel driven by motor and brake torque
// and a slip-based tyre. It is not a collider: touching the ground raises no contact events, and
// the body's own colliders, trigger volumes and layers the body ignores are never hit.
//
// As a component it rides on the nearest Rigidbody of its object or its parents; center is in its
// own object's frame, the top of the suspension travel (the wheel centre hangs up to
// suspensionDistance below it, along the body's down axis). Without an object it can be put on a
// body by hand with Attach, center then being in the body's frame.
//
// The world steps all wheels of a body together once per physics step (see VehicleSolver).
class WheelCollider : public Component {
    ENGINE_COMPONENT(WheelCollider)
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);  // the settings, not the state
    ~WheelCollider() override;

    void Attach(PhysicsWorld& world, BodyId body);
    void Detach();
    bool attached() const { return world_ != nullptr; }
    BodyId body() const { return body_; }
    Rigidbody* attachedRigidbody() const { return rigidbody_; }

    void OnEnable() override;
    void OnDisable() override;

    // Geometry and suspension.
    Vector3 center{0.0f};
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    // Height above the contact point at which the tyre forces act: raising it reduces body roll.
    float forceAppPointDistance = 0.0f;
    WheelCastMode castMode = WheelCastMode::Ray;

    // Wheel and tyre.
    float mass = 20.0f;  // inertia = mass · radius² / 2
    WheelFrictionCurve forwardFriction{0.12f, 1.0f, 0.5f, 0.75f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.15f, 1.0f, 0.55f, 0.75f, 1.0f};
    // Grip falls as load rises: friction ∝ (load / nominal load)^−loadSensitivity, the nominal
    // load being the sprung mass's weight.
    float loadSensitivity = 0.1f;
    float wheelDampingRate = 0.25f;    // bearing friction, newton metres per radian per second
    float rollingResistance = 0.012f;  // rolling friction coefficient

    // Inputs: they persist until changed. Torques in newton metres, steerAngle in degrees,
    // positive turns the wheel to the right.
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

    // Tyre sub-steps per physics step for the body this wheel is on: the larger of its wheels'
    // settings is used. Below speedThreshold (m/s) slow wheels need more, as slip reacts faster.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    // Read back.
    float rpm() const;  // signed, positive rolling forwards
    bool isGrounded() const { return grounded_; }
    float sprungMass() const { return sprungMass_; }
    bool GetGroundHit(WheelHit& hit) const;
    // World pose of the wheel model: suspension travel, steer and spin applied.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float inertia() const { return 0.5f * mass * radius * radius; }

    // The triangles of a static mesh around the wheel's ray, kept by the physics world between
    // steps so that the ray is tested against them instead of walking the mesh's tree, until it
    // leaves the box they were gathered for.
    struct GroundTriangles {
        const void* object = nullptr;  // the mesh's collision object
        const void* shape = nullptr;
        std::uint64_t epoch = 0;             // the world's shape epoch when gathered
        Vector3 boxMin{0.0f}, boxMax{0.0f};  // in the mesh's own frame
        std::vector<Vector3> corners;        // three per triangle, in the order of the mesh's tree
        std::vector<Vector3> bounds;         // two per triangle: its box, a centimetre larger
        std::vector<int> parts, triangles;
    };

private:
    friend class VehicleSolver;
    friend class PhysicsWorld;
    friend class PhysicsSystem;

    void AttachAt(PhysicsWorld& world, BodyId body, const Vector3& bodyPoint);

    PhysicsWorld* world_ = nullptr;
    BodyId body_;
    Vector3 bodyPoint_{0.0f};  // top of travel in the body's frame
    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    Rigidbody* rigidbody_ = nullptr;
    std::uint64_t syncedVersion_ = ~std::uint64_t(0);

    float substepThreshold_ = 5.0f;
    int substepsBelow_ = 8;
    int substepsAbove_ = 4;

    // Simulation state.
    float angularVelocity_ = 0.0f;  // radians per second about the axle
    float spinAngle_ = 0.0f;        // radians, for the pose
    float extension_ = 0.0f;        // wheel centre below center, 0 … suspensionDistance
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
    float stickForward_ = 0.0f;  // contact patch displacement from where it stuck, metres
    float stickSide_ = 0.0f;
    // Inputs of the last step, to wake a sleeping body when they change.
    float lastBrake_ = 0.0f;
    float lastSteer_ = 0.0f;

    std::vector<GroundTriangles> groundTriangles_;
};

}  // namespace engine
