#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "fixtures/physics/TestVehicle.h"

namespace {

using namespace testing_physics;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelHit;

constexpr float kStep = 0.02f;

Quaternion Pitch(float radians) {
    return glm::angleAxis(radians, Vector3(1, 0, 0));
}

struct ParkCase {
    const char* name;
    float slope;         // rise over run of the ground under the car
    float brake;         // on every wheel
    float handbrake;     // rear wheels only
    bool sleeps = true;  // without sleep the tyres alone must hold it
};

// A parked car neither creeps nor jitters, on the flat and, braked, on a slope.
TEST(WheelCollider, ParkedCarStaysPutForTenSeconds) {
    const ParkCase cases[] = {
        {"flat, no brake", 0.0f, 0.0f, 0.0f},
        {"flat, handbrake", 0.0f, 0.0f, 700.0f},
        {"5% slope, handbrake", 0.05f, 0.0f, 700.0f},
        {"12% slope, foot brake", 0.12f, 1000.0f, 0.0f},
        {"flat, never sleeping", 0.0f, 0.0f, 0.0f, false},
        {"5% slope, handbrake, never sleeping", 0.05f, 0.0f, 700.0f, false},
    };
    for (const ParkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        const Quaternion tilt = Pitch(std::atan(c.slope));
        const BodyId ground = world.CreateBody(engine::BodyType::Static, Vector3(0.0f), tilt);
        world.AddCollider(ground, engine::ColliderShape::Mesh(FlatGrid(50.0f, 5.0f)));
        TestVehicle car(world, Vector3(0.0f), tilt);
        if (!c.sleeps) world.SetSleepThresholds(car.body, 0.0f, 0.0f);
        car.Brake(c.brake);
        if (c.handbrake > 0.0f) car.Handbrake(c.handbrake);
        // Let the springs take the weight on a slope, then watch.
        RunFor(world, 1.0f);
        const Vector3 start = car.position();
        float fastest = 0.0f;
        RunFor(world, 10.0f, [&](float t) {
            if (t > 2.0f) fastest = std::max(fastest, car.speed());
        });
        EXPECT_LT(glm::length(car.position() - start), 0.01f);
        EXPECT_LT(fastest, 0.001f);  // no jitter either
    }
}

TEST(WheelCollider, ParkedCarOnTheFlatSitsAtItsRestHeight) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f));
    RunFor(world, 3.0f);
    EXPECT_NEAR(car.position().y, 0.0f, 0.002f);
    WheelHit hit;
    ASSERT_TRUE(car.wheel(FL).GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 5.0f);
    EXPECT_NEAR(car.wheel(FL).sprungMass(), 300.0f, 0.5f);
    EXPECT_TRUE(world.IsSleeping(car.body));
}

TEST(WheelCollider, SleepingCarWakesWhenTheMotorPulls) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f));
    RunFor(world, 4.0f);
    ASSERT_TRUE(world.IsSleeping(car.body));
    car.Motor(400.0f);
    RunFor(world, 1.0f);
    EXPECT_GT(car.speed(), 1.0f);
}

struct DriveCase {
    float torque;              // per rear wheel; negative drives backwards
    float minSpeed, maxSpeed;  // after 5 s, m/s, signed along the car's forward
};

TEST(WheelCollider, MotorTorqueDrivesTheCarWithASmallPositiveSlip) {
    const DriveCase cases[] = {{600.0f, 12.0f, 14.5f}, {300.0f, 5.5f, 7.5f}, {-300.0f, -7.5f, -5.5f}};
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.torque);
        PhysicsWorld world;
        AddGround(world);
        TestVehicle car(world, Vector3(0.0f));
        car.Motor(c.torque);
        RunFor(world, 5.0f);
        const float along = glm::dot(car.velocity(), car.forward());
        EXPECT_GE(along, c.minSpeed);
        EXPECT_LE(along, c.maxSpeed);
        const Vector3 right = world.GetRotation(car.body) * Vector3(1, 0, 0);
        EXPECT_LT(std::fabs(glm::dot(car.velocity(), right)), 0.01f * car.speed());  // straight
        WheelHit driven, free;
        ASSERT_TRUE(car.wheel(RL).GetGroundHit(driven));
        ASSERT_TRUE(car.wheel(FL).GetGroundHit(free));
        // The driven wheel turns a little faster than the ground passes, in the drive direction.
        EXPECT_GT(driven.forwardSlip * std::copysign(1.0f, c.torque), 0.005f);
        EXPECT_LT(std::fabs(driven.forwardSlip), 0.15f);
        EXPECT_LT(std::fabs(free.forwardSlip), 0.01f);
        // Signed rpm matches the ground speed.
        const float rimSpeed = car.wheel(FL).rpm() * 2.0f * 3.14159265f / 60.0f * car.wheel(FL).radius;
        EXPECT_NEAR(rimSpeed, along, 0.02f * std::fabs(along));
        // The load moves to the rear under acceleration (and to the front when backing up).
        EXPECT_GT(driven.force * std::copysign(1.0f, c.torque), free.force * std::copysign(1.0f, c.torque));
        // Wheels touching the ground are not contacts.
        EXPECT_TRUE(world.collisionEvents().empty());
    }
}

TEST(WheelCollider, WheelspinFromRestReadsAsLargeForwardSlip) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f));
    car.Motor(2500.0f);
    RunFor(world, 0.5f);
    WheelHit hit;
    ASSERT_TRUE(car.wheel(RL).GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.5f);  // enough to hold back a gear change
    EXPECT_LE(hit.forwardSlip, 1.0f);
}

TEST(WheelCollider, BrakingFrom100StopsStraightAndHolds) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f, 0.0f, -400.0f));
    car.Launch(100.0f / 3.6f);
    RunFor(world, 0.5f);  // wheels spin up to the road
    const Vector3 start = car.position();
    car.Brake(1000.0f);
    float stoppedAt = -1.0f;
    RunFor(world, 8.0f, [&](float t) {
        if (stoppedAt < 0.0f && car.speed() < 0.05f) stoppedAt = t;
    });
    ASSERT_GE(stoppedAt, 0.0f);
    const float distance = glm::length(car.position() - start);
    EXPECT_GT(distance, 30.0f);
    EXPECT_LT(distance, 70.0f);
    EXPECT_GT(car.forward().z, std::cos(glm::radians(5.0f)));  // did not turn round
    EXPECT_LT(car.speed(), 0.001f);
    EXPECT_EQ(car.wheel(RL).rpm(), 0.0f);
}

struct HandbrakeCase {
    float handbrake;
    float minSlide, maxSlide;  // |slide angle| reached within 2.5 s, degrees
};

// A handbrake pull with full steer at 70 km/h throws the tail out; the same steer alone does not.
TEST(WheelCollider, HandbrakeWithFullSteerAt70GivesALargeSlideAngle) {
    const HandbrakeCase cases[] = {{700.0f, 30.0f, 180.0f}, {0.0f, 0.0f, 10.0f}};
    for (const HandbrakeCase& c : cases) {
        SCOPED_TRACE(c.handbrake);
        PhysicsWorld world;
        AddGround(world);
        TestVehicle car(world, Vector3(0.0f, 0.0f, -300.0f));
        car.Launch(70.0f / 3.6f);
        RunFor(world, 0.5f);
        car.Handbrake(c.handbrake);
        car.Steer(25.0f);
        float largest = 0.0f, slip = 0.0f;
        RunFor(world, 2.5f, [&](float) {
            largest = std::max(largest, std::fabs(car.slideAngle()));
            slip = std::max(slip, car.maxSlip());
        });
        EXPECT_GE(largest, c.minSlide);
        EXPECT_LE(largest, c.maxSlide);
        if (c.handbrake > 0.0f) {
            EXPECT_GT(slip, 0.8f);  // a heavy slide reads about 1
        }
    }
}

struct PowerCase {
    float torque;  // per rear wheel, in a steady 10° right-hand turn at 50 km/h
    float minSlide, maxSlide;
};

TEST(WheelCollider, PowerOverSlidesTheTailOutThroughTheFrictionCircle) {
    const PowerCase cases[] = {{150.0f, 0.0f, 6.0f}, {2500.0f, 25.0f, 180.0f}};
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.torque);
        PhysicsWorld world;
        AddGround(world);
        TestVehicle car(world, Vector3(0.0f, 0.0f, -300.0f));
        car.Launch(50.0f / 3.6f);
        car.Steer(10.0f);
        RunFor(world, 1.5f, [&](float) { car.Motor(100.0f); });
        float largest = 0.0f;
        RunFor(world, 2.0f, [&](float) {
            car.Motor(c.torque);
            largest = std::max(largest, std::fabs(car.slideAngle()));
        });
        EXPECT_GE(largest, c.minSlide);
        EXPECT_LE(largest, c.maxSlide);
    }
}

// Counter-steer and throttle can hold a slide: a simple driver keeps 20–60° above 40 km/h.
TEST(WheelCollider, APowerSlideCanBeHeldWithCounterSteer) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f, 0.0f, -300.0f));
    car.Launch(65.0f / 3.6f);
    RunFor(world, 0.5f);
    car.Steer(25.0f);
    car.Handbrake(700.0f);
    RunFor(world, 0.6f);
    car.Handbrake(0.0f);
    const float target = 32.0f;
    float held = 0.0f;
    RunFor(world, 8.0f, [&](float t) {
        const float slide = car.slideAngle();
        const float need = target - std::fabs(slide);  // > 0: more slide wanted
        // Wheels along the direction of travel, plus steer into the turn when the slide fades.
        const float into = slide < 0.0f ? 1.0f : -1.0f;  // steering towards the inside of the turn
        car.Steer(std::clamp(0.9f * slide + into * 0.8f * need, -35.0f, 35.0f));
        // An engine with a power limit; throttle opens when the slide fades.
        const float omega = std::max(std::fabs(car.wheel(RL).rpm()) * 0.10472f, 10.0f);
        car.Motor(std::clamp(0.6f + 0.05f * need, 0.0f, 1.0f) * std::min(1400.0f, 60000.0f / omega));
        if (t > 2.0f && std::fabs(slide) >= 20.0f && std::fabs(slide) <= 60.0f && car.speedKmh() > 40.0f)
            held += kStep;
    });
    EXPECT_GE(held, 5.0f);
}

// In a 45° slide, rear wheels spun up by the engine push the car along its path: the faster the
// tyre surface runs, the more its force turns from across the slide to along the tyre, as the
// sliding patch's own speed sets the slip (a power slide keeps its speed). Coasting, the same
// slide scrubs speed off.
TEST(WheelCollider, SpinningRearWheelsDriveASlideAlongItsPath) {
    struct SlideCase {
        float torque;
        float minGain, maxGain;  // km/h over the run
    };
    const SlideCase cases[] = {{0.0f, -100.0f, -2.0f}, {2000.0f, 1.0f, 100.0f}};
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.torque);
        PhysicsWorld world;
        AddGround(world);
        TestVehicle car(world, Vector3(0.0f, 0.0f, -300.0f));
        RunFor(world, 0.5f);
        const float slide = glm::radians(45.0f);
        car.Steer(45.0f);  // the front wheels roll along the path and take no part
        world.SetVelocity(car.body, Vector3(std::sin(slide), 0.0f, std::cos(slide)) * (60.0f / 3.6f));
        const float start = car.speedKmh();
        RunFor(world, 0.6f, [&](float) {
            car.Motor(c.torque);
            world.SetAngularVelocity(car.body, Vector3(0.0f));  // hold the slide angle
        });
        const float gain = car.speedKmh() - start;
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(WheelCollider, WorldPoseCarriesTravelSteerAndSpin) {
    PhysicsWorld world;
    AddGround(world);
    TestVehicle car(world, Vector3(0.0f), glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    RunFor(world, 0.5f);
    WheelCollider& fl = car.wheel(FL);
    fl.steerAngle = 30.0f;
    Vector3 p;
    Quaternion q;
    fl.GetWorldPose(p, q);
    // The car faces +x; its front-left wheel sits at its left (+z) front, at rest mid travel.
    EXPECT_NEAR(p.x, 1.3f, 1e-3f);
    EXPECT_NEAR(p.z, 0.78f, 1e-3f);
    EXPECT_NEAR(p.y, fl.radius, 2e-3f);
    // Steered 30° right of the car's heading.
    const Vector3 heading = q * Vector3(0, 0, 1);
    EXPECT_NEAR(heading.x, std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(heading.z, -std::sin(glm::radians(30.0f)), 1e-3f);
    // Rolling forwards turns the top of the wheel towards the heading.
    fl.steerAngle = 0.0f;
    Quaternion before;
    fl.GetWorldPose(p, before);
    car.Launch(2.0f);
    world.Step(kStep);
    world.Step(kStep);
    Quaternion after;
    fl.GetWorldPose(p, after);
    const Vector3 topBefore = before * Vector3(0, 1, 0), topAfter = after * Vector3(0, 1, 0);
    EXPECT_GT(glm::dot(topAfter - topBefore, car.forward()), 0.0f);
    EXPECT_GT(fl.rpm(), 0.0f);
}

TEST(WheelCollider, ReportsTheGroundColliderAndItsLayer) {
    PhysicsWorld world;
    int groundOwner = 0;
    const BodyId ground = AddGround(world, 50.0f, 5.0f, 9, &groundOwner);
    TestVehicle car(world, Vector3(0.0f));
    RunFor(world, 0.2f);
    WheelHit hit;
    ASSERT_TRUE(car.wheel(RR).GetGroundHit(hit));
    EXPECT_EQ(hit.layer, 9);
    EXPECT_EQ(hit.bodyId, ground);
    EXPECT_EQ(hit.colliderOwner, &groundOwner);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

struct GroundCase {
    const char* name;
    bool trigger;
    bool ignoredLayer;
};

// The wheels stand only on what the body itself would collide with.
TEST(WheelCollider, TriggersAndIgnoredLayersDoNotCarryTheCar) {
    const GroundCase cases[] = {
        {"solid", false, false}, {"trigger", true, false}, {"ignored layer", false, true}};
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.IgnoreLayerCollision(1, 5);
        const BodyId ground = world.CreateBody(engine::BodyType::Static, Vector3(0.0f),
                                               Quaternion(1, 0, 0, 0), nullptr, c.ignoredLayer ? 5 : 0);
        world.AddCollider(ground, engine::ColliderShape::Box(Vector3(40, 1, 40), Vector3(0, -0.5f, 0)),
                          nullptr, c.trigger);
        TestVehicle car(world, Vector3(0.0f), Quaternion(1, 0, 0, 0), {}, 1);
        RunFor(world, 0.5f);
        const bool carried = car.position().y > -0.05f;
        EXPECT_EQ(carried, !c.trigger && !c.ignoredLayer);
        EXPECT_EQ(car.wheel(FL).isGrounded(), carried);
    }
}

TEST(WheelCollider, AirborneWheelSpinsFreelyAndTheBrakeStopsIt) {
    PhysicsWorld world;
    world.SetGravity(Vector3(0.0f));
    TestVehicle car(world, Vector3(0.0f, 10.0f, 0.0f));
    car.Motor(50.0f);
    RunFor(world, 0.5f);
    WheelCollider& rl = car.wheel(RL);
    EXPECT_FALSE(rl.isGrounded());
    WheelHit hit;
    EXPECT_FALSE(rl.GetGroundHit(hit));
    // 50 Nm on a 20 kg, 0.34 m wheel for 0.5 s against the bearing friction.
    const float c = rl.wheelDampingRate, i = rl.inertia();
    const float expected = 50.0f / c * (1.0f - std::exp(-c * 0.5f / i)) * 60.0f / (2.0f * 3.14159265f);
    EXPECT_NEAR(rl.rpm(), expected, 0.05f * expected);
    car.Motor(0.0f);
    rl.brakeTorque = 200.0f;
    RunFor(world, 0.5f);
    EXPECT_EQ(rl.rpm(), 0.0f);
    // Fully extended in the air.
    Vector3 p;
    Quaternion q;
    rl.GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 10.0f + rl.center.y - rl.suspensionDistance, 1e-3f);
}

}  // namespace

// A big box as ground: rays land exactly on its face, so a parked car on it neither hops nor creeps.
TEST(WheelCollider, ParkedCarOnALargeBoxStaysPut) {
    PhysicsWorld world;
    const BodyId ground = world.CreateBody(engine::BodyType::Static, Vector3(0.0f, -0.5f, 0.0f));
    world.AddCollider(ground, engine::ColliderShape::Box(Vector3(1000.0f, 1.0f, 2000.0f)));
    for (const Vector3 at :
         {Vector3(-480.0f, 1.0f, -800.0f), Vector3(300.0f, 1.0f, 20.0f), Vector3(10.0f, 1.0f, 500.0f)}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(world.Raycast(at, Vector3(0, -1, 0), hit, 2.0f));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
    TestVehicle car(world, Vector3(-480.0f, 0.0f, -800.0f));
    RunFor(world, 1.0f);
    const Vector3 start = car.position();
    float fastest = 0.0f;
    RunFor(world, 10.0f, [&](float) { fastest = std::max(fastest, car.speed()); });
    EXPECT_LT(glm::length(car.position() - start), 0.01f);
    EXPECT_LT(fastest, 0.001f);
    EXPECT_NEAR(start.y, 0.0f, 0.01f);
}

namespace {

// A flat mesh patch of `cell`-metre triangles with its top at `height`.
std::shared_ptr<engine::TriangleMesh> Patch(float halfSize, float cell, float height) {
    auto mesh = FlatGrid(halfSize, cell);
    for (Vector3& v : mesh->vertices) v.y = height;
    return mesh;
}

// Two triangles over x0…x1, z0…z1 at `height`.
std::shared_ptr<engine::TriangleMesh> Plate(float x0, float x1, float z0, float z1, float height) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    mesh->vertices = {{x0, height, z0}, {x1, height, z0}, {x0, height, z1}, {x1, height, z1}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    return mesh;
}

float WheelGroundHeight(const engine::WheelCollider& w) {
    WheelHit hit;
    return w.GetGroundHit(hit) ? hit.point.y : -100.0f;
}

}  // namespace

// The wheels keep the triangles under them from step to step; they still find the nearest
// ground when a mesh changes, when a second mesh lies above the first, and as the car drives on
// across many triangles.
TEST(WheelCollider, WheelsFindTheNearestMeshGroundAsItChanges) {
    PhysicsWorld world;
    const engine::BodyId ground = world.CreateBody(engine::BodyType::Static);
    const engine::ColliderId road =
        world.AddCollider(ground, engine::ColliderShape::Mesh(Patch(400.0f, 2.0f, 0.0f)));
    TestVehicle car(world, Vector3(0.0f, 0.0f, -300.0f));
    RunFor(world, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(WheelGroundHeight(car.wheel(i)), 0.0f, 1e-4f);

    // The same ground rebuilt 8 cm higher.
    world.SetColliderShape(road, engine::ColliderShape::Mesh(Patch(400.0f, 2.0f, 0.08f)));
    world.Step(kStep);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(WheelGroundHeight(car.wheel(i)), 0.08f, 1e-4f) << "wheel " << i;

    // A thin plate 5 cm above the road under the left wheels only.
    const float z = car.position().z;
    const engine::BodyId plate = world.CreateBody(engine::BodyType::Static);
    world.AddCollider(plate, engine::ColliderShape::Mesh(Plate(-1.2f, -0.4f, z - 2.0f, z + 2.0f, 0.13f)));
    world.Step(kStep);
    EXPECT_NEAR(WheelGroundHeight(car.wheel(FL)), 0.13f, 1e-4f);
    EXPECT_NEAR(WheelGroundHeight(car.wheel(RL)), 0.13f, 1e-4f);
    EXPECT_NEAR(WheelGroundHeight(car.wheel(FR)), 0.08f, 1e-4f);
    world.DestroyBody(plate);

    // Driving on over hundreds of triangles, every wheel stays on the road.
    car.Launch(30.0f);
    int airborne = 0;
    RunFor(world, 8.0f, [&](float) {
        car.Motor(300.0f);
        for (int i = 0; i < 4; ++i) airborne += car.wheel(i).isGrounded() ? 0 : 1;
    });
    EXPECT_EQ(airborne, 0);
    EXPECT_GT(car.position().z, -100.0f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(WheelGroundHeight(car.wheel(i)), 0.08f, 1e-4f);
}
