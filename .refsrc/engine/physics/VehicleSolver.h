#pragma once
#include <span>

#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class WheelCollider;

// The state of the body the wheels sit on, as the world hands it to the solver, and the impulse
// the solver hands back.
struct WheelBodyState {
    BodyId id;
    Vector3 position{0.0f};  // object origin
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 centerOfMass{0.0f};  // world
    Vector3 linearVelocity{0.0f};
    Vector3 angularVelocity{0.0f};
    float mass = 1.0f;
    float inverseMass = 1.0f;
    glm::mat3 inverseInertiaWorld{1.0f};
    Vector3 force{0.0f};   // every other force on the body during the step, gravity included
    Vector3 torque{0.0f};  // about the centre of mass
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    Vector3 linearImpulse{0.0f};   // out: to apply at the centre of mass
    Vector3 angularImpulse{0.0f};  // out
};

struct WheelGroundHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;   // along the cast from its origin
    Vector3 velocity{0.0f};  // of the ground at the point
    bool dynamic = false;    // the ground is a dynamic body and takes the reaction
    BodyId body;
    ColliderId collider;
    void* bodyOwner = nullptr;
    void* colliderOwner = nullptr;
    int layer = 0;
};

// What the solver needs from the world: casts that skip the car itself, and a way to push back on
// dynamic ground.
class WheelGround {
public:
    virtual ~WheelGround() = default;
    virtual bool CastWheel(BodyId self, WheelCollider& wheel, const Vector3& origin, const Vector3& direction,
                           float length, float sphereRadius, WheelGroundHit& hit) = 0;
    virtual void ApplyGroundImpulse(BodyId ground, const Vector3& point, const Vector3& impulse) = 0;
};

// Steps the wheels of one body over one physics step: casts the suspension once, then runs the
// suspension and tyres in sub-steps against a private copy of the body's velocity, wheel by wheel,
// so that stiff tyre forces settle without overshooting; the summed impulse goes to the body.
// The wheel spin and the tyre force are solved together, linearly implicit, so a light wheel under
// a stiff tyre stays stable at any speed; a brake that can stop the wheel holds it still.
class VehicleSolver {
public:
    static void Step(WheelBodyState& body, std::span<WheelCollider* const> wheels, float dt,
                     WheelGround& ground);

    // Share of the body's mass each wheel carries at rest: the split closest to equal that keeps
    // the centre of mass balanced. positions are in the body frame relative to the centre of mass
    // (y is ignored).
    static void ComputeSprungMasses(std::span<const Vector3> positions, float mass, std::span<float> out);

private:
    struct WheelWork;
    struct BodyMotion;
    // The step's parts, in order: one cast per wheel (returns the sub-step count), then per
    // sub-step the suspension, the tyres and the stuck patches, and at the end what the wheels show.
    static int FindContacts(const WheelBodyState& body, std::span<WheelCollider* const> wheels,
                            WheelGround& ground, std::span<WheelWork> work);
    static void Suspension(BodyMotion& m, std::span<WheelWork> work);
    static void Tyres(BodyMotion& m, std::span<WheelWork> work, int step);
    static void Tyre(BodyMotion& m, WheelWork& k);
    static void MoveStuckPatches(const BodyMotion& m, std::span<WheelWork> work);
    static void WriteBack(std::span<const WheelWork> work, int steps, float dt, WheelGround& ground);
};

}  // namespace engine
