/*
 * Provides the rig for driving a car in a physics world: the car, a flat ground and a fixed-step
 * loop. A test makes a world, adds the ground, builds a TestVehicle in that world, sets its
 * controls and calls RunFor. The control methods only write fields on the wheel colliders, which
 * keep their values until the next call, while the read-outs query the body's current state in the
 * world.
 */
#pragma once
// A bare test car for the physics tests and benchmarks: a 1200 kg box body on four wheel colliders,
// rear-wheel drive, no game code. The object origin sits on the ground when the car rests.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

namespace testing_physics {

using engine::BodyId;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelCollider;

struct TestVehicleSetup {
    float mass = 1200.0f;
    Vector3 bodySize{1.8f, 0.6f, 4.2f};
    Vector3 bodyCenter{0.0f, 0.8f, 0.0f};
    // Lies 0.3 below the centre of the body box, which makes the car less prone to roll over.
    Vector3 centerOfMass{0.0f, 0.5f, 0.0f};
    float wheelRadius = 0.34f;
    float halfTrack = 0.78f;
    float frontAxle = 1.3f;
    float rearAxle = -1.3f;
    float suspensionDistance = 0.2f;
};

// Indexes the wheels array, so the order must match the positions table in the TestVehicle
// constructor.
enum WheelIndex { FL = 0, FR = 1, RL = 2, RR = 3 };

// Holds the world by reference, so the world must outlive the car; declare it first. The body and
// collider are given this object's address as their owner, so the car has to stay where it was
// constructed.
class TestVehicle {
public:
    TestVehicle(PhysicsWorld& world, const Vector3& position,
                const Quaternion& rotation = Quaternion(1, 0, 0, 0), const TestVehicleSetup& setup = {},
                int layer = 0)
        : world_(world), setup_(setup) {
        body = world.CreateBody(engine::BodyType::Dynamic, position, rotation, this, layer);
        collider =
            world.AddCollider(body, engine::ColliderShape::Box(setup.bodySize, setup.bodyCenter), this);
        world.SetMass(body, setup.mass);
        world.SetCenterOfMass(body, setup.centerOfMass);
        world.SetContinuousCollision(body, true);
        // Top of travel so that the wheel rests at mid travel with the origin on the ground.
        const float attachY = setup.wheelRadius + setup.suspensionDistance * 0.5f;
        // With the default setup attachY is 0.34 + 0.1 = 0.44, so at mid travel the wheel centre
        // hangs 0.34 above the ground, exactly one radius. Negative x is left and positive z is
        // front.
        const Vector3 positions[4] = {{-setup.halfTrack, attachY, setup.frontAxle},
                                      {setup.halfTrack, attachY, setup.frontAxle},
                                      {-setup.halfTrack, attachY, setup.rearAxle},
                                      {setup.halfTrack, attachY, setup.rearAxle}};
        for (int i = 0; i < 4; ++i) {
            wheels[i] = std::make_unique<WheelCollider>();
            WheelCollider& w = *wheels[i];
            w.center = positions[i];
            w.radius = setup.wheelRadius;
            w.suspensionDistance = setup.suspensionDistance;
            // Comes after the geometry is filled in, so the wheel is attached with the setup's
            // values already in place.
            w.Attach(world, body);
        }
    }

    // The index is not checked and must be 0 to 3.
    WheelCollider& wheel(int i) { return *wheels[i]; }

    void Steer(float degrees) {
        wheels[FL]->steerAngle = degrees;
        wheels[FR]->steerAngle = degrees;
    }
    // The torque goes to each rear wheel in full, so Motor(600) drives the car with 1200 in total.
    void Motor(float torquePerRearWheel) {
        wheels[RL]->motorTorque = torquePerRearWheel;
        wheels[RR]->motorTorque = torquePerRearWheel;
    }
    void Brake(float torque) {
        for (auto& w : wheels) w->brakeTorque = torque;
    }
    // Shares brakeTorque with Brake, so on the rear wheels the later call wins: Handbrake(0) also
    // releases a brake set there by Brake.
    void Handbrake(float torque) {
        wheels[RL]->brakeTorque = torque;
        wheels[RR]->brakeTorque = torque;
    }

    Vector3 position() const { return world_.GetPosition(body); }
    Vector3 forward() const { return world_.GetRotation(body) * Vector3(0, 0, 1); }
    Vector3 velocity() const { return world_.GetVelocity(body); }
    float speed() const { return glm::length(velocity()); }
    float speedKmh() const { return speed() * 3.6f; }
    // Signed angle about world up from the car's heading to its velocity, degrees, positive
    // when the car moves towards its right.
    float slideAngle() const {
        const Vector3 v = velocity();
        // Below 0.5 m/s of horizontal speed the direction of travel is mostly noise, so the angle
        // is reported as zero.
        if (glm::length(Vector3(v.x, 0, v.z)) < 0.5f) return 0.0f;
        const Vector3 f = forward();
        const float a = std::atan2(v.x, v.z) - std::atan2(f.x, f.z);
        // Wraps the difference into -180 to 180 degrees. Travel at 170 with a heading of -170
        // differs by 340, which becomes -20.
        return std::remainder(a, 2.0f * std::numbers::pi_v<float>) * 180.0f / std::numbers::pi_v<float>;
    }
    float yawRate() const { return world_.GetAngularVelocity(body).y; }
    float maxSlip() const {
        float m = 0.0f;
        for (const auto& w : wheels) {
            engine::WheelHit hit;
            // Wheels without ground contact are skipped, so a fully airborne car reports 0.
            if (w->GetGroundHit(hit))
                m = std::max({m, std::fabs(hit.forwardSlip), std::fabs(hit.sidewaysSlip)});
        }
        return m;
    }
    // Sets the car moving forwards; the wheels spin up to it within a few steps.
    void Launch(float speedMs) { world_.SetVelocity(body, forward() * speedMs); }

    BodyId body;
    engine::ColliderId collider;
    std::array<std::unique_ptr<WheelCollider>, 4> wheels;

private:
    PhysicsWorld& world_;
    TestVehicleSetup setup_;
};

// A flat triangle-mesh ground with its top at y = 0, cells of `cell` metres.
inline std::shared_ptr<engine::TriangleMesh> FlatGrid(float halfSize, float cell) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    // Cells per side, 100 with AddGround's defaults. The cast truncates, so a size that is no
    // multiple of the cell stops short of the far edge: halfSize 5 with cell 3 gives 3 cells, from
    // -5 to 4.
    const int n = int(2.0f * halfSize / cell);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            mesh->vertices.emplace_back(-halfSize + x * cell, 0.0f, -halfSize + z * cell);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Each row holds n + 1 vertices, one more than its cells, so adding n + 1 moves to the
            // same x in the next row.
            const uint32_t i = uint32_t(z * (n + 1) + x);
            // Both triangles are wound so that their right-hand normal points up, along +y;
            // swapping two indices would turn the face downwards.
            mesh->indices.insert(mesh->indices.end(), {i, i + uint32_t(n + 1), i + 1});
            mesh->indices.insert(mesh->indices.end(), {i + 1, i + uint32_t(n + 1), i + uint32_t(n + 2)});
        }
    return mesh;
}

inline BodyId AddGround(PhysicsWorld& world, float halfSize = 500.0f, float cell = 10.0f, int layer = 0,
                        void* owner = nullptr) {
    const BodyId ground =
        world.CreateBody(engine::BodyType::Static, Vector3(0.0f), Quaternion(1, 0, 0, 0), owner, layer);
    world.AddCollider(ground, engine::ColliderShape::Mesh(FlatGrid(halfSize, cell)), owner);
    return ground;
}

inline void RunFor(PhysicsWorld& world, float seconds, const std::function<void(float)>& perStep = {}) {
    // Rounds to the nearest whole step, so a quotient that lands just under an integer doesn't
    // lose one; 0.5 s gives 25 steps.
    const int steps = int(std::lround(seconds / 0.02f));
    for (int i = 0; i < steps; ++i) {
        // Runs before the step, so controls set in the callback act on the step that follows. Time
        // starts at 0 and the last call comes one step before the end.
        if (perStep) perStep(float(i) * 0.02f);
        world.Step(0.02f);
    }
}

}  // namespace testing_physics
