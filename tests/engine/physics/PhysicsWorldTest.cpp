#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "fixtures/physics/TestVehicle.h"

namespace {

using namespace engine;
using testing_physics::AddGround;
using testing_physics::FlatGrid;
using testing_physics::RunFor;
using testing_physics::TestVehicle;

const Quaternion kIdentity(1, 0, 0, 0);

class PhysicsWorldTest : public ::testing::Test {
protected:
    BodyId StaticBox(const Vector3& position, const Vector3& size, int layer = 0, bool trigger = false,
                     void* owner = nullptr) {
        const BodyId b = world.CreateBody(BodyType::Static, position, kIdentity, owner, layer);
        world.AddCollider(b, ColliderShape::Box(size), owner, trigger);
        return b;
    }
    BodyId DynamicBox(const Vector3& position, const Vector3& size = Vector3(1.0f), float mass = 1.0f,
                      int layer = 0, void* owner = nullptr) {
        const BodyId b = world.CreateBody(BodyType::Dynamic, position, kIdentity, owner, layer);
        world.AddCollider(b, ColliderShape::Box(size), owner);
        world.SetMass(b, mass);
        return b;
    }
    std::vector<CollisionEvent> CollisionsOf(BodyId body, ContactEventType type) const {
        std::vector<CollisionEvent> out;
        for (const CollisionEvent& e : world.collisionEvents())
            if (e.body == body && e.type == type) out.push_back(e);
        return out;
    }

    PhysicsWorld world;
};

// ---- queries ----

TEST_F(PhysicsWorldTest, RaycastReportsTheNearestHit) {
    int nearOwner = 0, farOwner = 0;
    const BodyId nearBox = StaticBox(Vector3(0, 0, 5), Vector3(2), 3, false, &nearOwner);
    StaticBox(Vector3(0, 0, 10), Vector3(2), 0, false, &farOwner);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2), hit, 100.0f));
    EXPECT_EQ(hit.bodyId, nearBox);
    EXPECT_EQ(hit.bodyOwner, &nearOwner);
    EXPECT_EQ(hit.colliderOwner, &nearOwner);
    EXPECT_EQ(hit.layer, 3);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 3.9f));
    EXPECT_FALSE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, -1), hit, 100.0f));
}

struct MaskCase {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    int expectLayer;  // -1: nothing
};

// Along +z: a trigger on layer 4 at 3 m, a box on layer 2 at 6 m, a box on layer 7 at 9 m.
// Short rays onto a big box, as a wheel casts them from a rolling, pitching car: every one lands
// on the face, exactly. Bullet's own ray test against convex shapes missed some of them outright
// (and, on a box a few kilometres across, all of them), so a sliding car lost wheels at random.
TEST_F(PhysicsWorldTest, ShortRaysAlwaysFindTheFaceOfABigBox) {
    for (const Vector3 size : {Vector3(1000.0f, 1.0f, 2000.0f), Vector3(4000.0f, 1.0f, 4000.0f)}) {
        SCOPED_TRACE(size.x);
        PhysicsWorld local;
        const BodyId ground = local.CreateBody(BodyType::Static, Vector3(0.0f, -0.5f, 0.0f), kIdentity);
        local.AddCollider(ground, ColliderShape::Box(size));
        int misses = 0, wrong = 0;
        for (int i = 0; i < 400; ++i) {
            const float x = -0.45f * size.x + 0.9f * size.x * float((i * 37) % 400) / 400.0f;
            const float z = -0.45f * size.z + 0.9f * size.z * float((i * 91) % 400) / 400.0f;
            const float tilt = 0.15f * std::sin(float(i));
            const Vector3 dir = glm::normalize(Vector3(tilt, -1.0f, 0.5f * tilt));
            RaycastHit hit;
            if (!local.Raycast(Vector3(x, 0.45f, z), dir, hit, 0.6f)) {
                ++misses;
                continue;
            }
            if (std::fabs(hit.point.y) > 1e-3f || hit.normal.y < 0.9999f) ++wrong;
        }
        EXPECT_EQ(misses, 0);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PhysicsWorldTest, RaysAndSphereCastsHonourLayerMasksAndTriggers) {
    StaticBox(Vector3(0, 0, 3), Vector3(1), 4, true);
    StaticBox(Vector3(0, 0, 6), Vector3(1), 2);
    StaticBox(Vector3(0, 0, 9), Vector3(1), 7);
    const MaskCase cases[] = {
        {PhysicsWorld::kAllLayers, QueryTriggerInteraction::UseGlobal, 4},
        {PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, 2},
        {PhysicsWorld::kAllLayers, QueryTriggerInteraction::Collide, 4},
        {~(1u << 4), QueryTriggerInteraction::Collide, 2},
        {1u << 7, QueryTriggerInteraction::UseGlobal, 7},
        {(1u << 7) | (1u << 4), QueryTriggerInteraction::Ignore, 7},
        {1u << 1, QueryTriggerInteraction::UseGlobal, -1},
        {0u, QueryTriggerInteraction::Collide, -1},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << " " << int(c.triggers));
        RaycastHit hit;
        const bool ray = world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 50.0f, c.mask, c.triggers);
        EXPECT_EQ(ray, c.expectLayer >= 0);
        if (ray) {
            EXPECT_EQ(hit.layer, c.expectLayer);
        }
        const bool sphere =
            world.SphereCast(Vector3(0, 0, 0), 0.3f, Vector3(0, 0, 1), hit, 50.0f, c.mask, c.triggers);
        EXPECT_EQ(sphere, c.expectLayer >= 0);
        if (sphere) {
            EXPECT_EQ(hit.layer, c.expectLayer);
        }
    }
    world.queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 50.0f));
    EXPECT_EQ(hit.layer, 2);
}

TEST_F(PhysicsWorldTest, AllHitsAreNearestFirstAndOncePerCollider) {
    StaticBox(Vector3(0, 0, 9), Vector3(1), 1);
    StaticBox(Vector3(0, 0, 3), Vector3(1), 2);
    const BodyId ground = world.CreateBody(BodyType::Static, Vector3(0, 0, 6), kIdentity);
    // A many-triangle wall: the ray crosses it once, however many triangles it tests.
    auto wall = std::make_shared<TriangleMesh>();
    for (int i = 0; i < 2; ++i) {
        const float z = i * 0.01f;
        const uint32_t b = uint32_t(wall->vertices.size());
        wall->vertices.insert(wall->vertices.end(), {{-2, -2, z}, {2, -2, z}, {2, 2, z}, {-2, 2, z}});
        wall->indices.insert(wall->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    world.AddCollider(ground, ColliderShape::Mesh(wall), nullptr, false, 5);
    const auto hits = world.RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), 50.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].layer, 2);
    EXPECT_EQ(hits[1].layer, 5);
    EXPECT_EQ(hits[2].layer, 1);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    const auto swept = world.SphereCastAll(Vector3(0, 0, 0), 0.25f, Vector3(0, 0, 1), 50.0f);
    ASSERT_EQ(swept.size(), 3u);
    EXPECT_EQ(swept[1].layer, 5);
    EXPECT_NEAR(swept[0].distance, 2.5f - 0.25f, 1e-3f);
}

// A sphere cast meets a one-sheet mesh from either face, and passes over it when it stays clear.
TEST_F(PhysicsWorldTest, SphereCastsMeetAMeshSheetFromEitherFaceAndPassClearOfIt) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float hitDistance;  // < 0: no hit
    };
    const float r = 0.5f;
    const Case cases[] = {
        {"at its front", {0, 0, -10}, {0, 0, 1}, 10.0f - r},
        {"at its back", {0, 0, 10}, {0, 0, -1}, 10.0f - r},
        {"slanting through", {-8, 0, -8}, glm::normalize(Vector3(1, 0, 1)), (8.0f - r) * std::sqrt(2.0f)},
        {"along it, clear", {-8, 0, r + 0.05f}, {1, 0, 0}, -1.0f},
        {"along it, grazing", {-8, 0, r - 0.05f}, {1, 0, 0}, 0.0f},
    };
    auto sheet = std::make_shared<TriangleMesh>();
    sheet->vertices = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    sheet->indices = {0, 1, 2, 0, 2, 3};
    const BodyId wall = world.CreateBody(BodyType::Static, Vector3(0.0f), kIdentity);
    world.AddCollider(wall, ColliderShape::Mesh(sheet));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hits = world.SphereCastAll(c.origin, r, c.direction, 16.0f);
        if (c.hitDistance < 0.0f) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].distance, c.hitDistance, 0.01f);
    }
}

TEST_F(PhysicsWorldTest, SphereCastFindsWhatTheRayMisses) {
    StaticBox(Vector3(0.8f, 0, 5), Vector3(1));  // its edge is 0.3 m beside the ray
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    ASSERT_TRUE(world.SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_GT(hit.distance, 3.5f);  // the sphere touches the near face's edge
    EXPECT_LT(hit.distance, 4.5f);
    EXPECT_FALSE(world.SphereCast(Vector3(0, 0, 0), 0.25f, Vector3(0, 0, 1), hit, 20.0f));
}

TEST_F(PhysicsWorldTest, HitsNameTheChildColliderOfACompound) {
    int a = 0, b = 0;
    const BodyId body = world.CreateBody(BodyType::Kinematic, Vector3(0, 0, 10), kIdentity);
    const ColliderId left =
        world.AddCollider(body, ColliderShape::Box(Vector3(1), Vector3(-2, 0, 0)), &a, false, 3);
    const ColliderId right =
        world.AddCollider(body, ColliderShape::Box(Vector3(1), Vector3(2, 0, 0)), &b, false, 6);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(2, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.colliderId, right);
    EXPECT_EQ(hit.colliderOwner, &b);
    EXPECT_EQ(hit.layer, 6);
    ASSERT_TRUE(world.Raycast(Vector3(-2, 0, 0), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.colliderId, left);
    EXPECT_EQ(hit.layer, 3);
    // A mask that leaves out the right child's layer lets the ray pass it.
    EXPECT_FALSE(world.Raycast(Vector3(2, 0, 0), Vector3(0, 0, 1), hit, 20.0f, 1u << 3));
}

// ---- layers ----

struct LayerCase {
    int boxLayer, groundLayer;
    bool ignore;
    bool landsOnGround;
};

TEST_F(PhysicsWorldTest, TheLayerMatrixDecidesWhatCollides) {
    const LayerCase cases[] = {
        {0, 0, false, true}, {3, 8, false, true}, {3, 8, true, false},
        {8, 8, true, false}, {3, 9, true, true},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxLayer << " on " << c.groundLayer << " ignore " << c.ignore);
        PhysicsWorld w;
        if (c.ignore) w.IgnoreLayerCollision(3, 8);
        if (c.ignore && c.boxLayer == 8) w.IgnoreLayerCollision(8, 8);
        EXPECT_EQ(w.GetIgnoreLayerCollision(8, 3), c.ignore);
        const BodyId ground =
            w.CreateBody(BodyType::Static, Vector3(0, -0.5f, 0), kIdentity, nullptr, c.groundLayer);
        w.AddCollider(ground, ColliderShape::Box(Vector3(10, 1, 10)));
        const BodyId box = w.CreateBody(BodyType::Dynamic, Vector3(0, 1, 0), kIdentity, nullptr, c.boxLayer);
        w.AddCollider(box, ColliderShape::Box(Vector3(1)));
        RunFor(w, 1.5f);
        EXPECT_EQ(w.GetPosition(box).y > 0.4f, c.landsOnGround);
    }
}

TEST_F(PhysicsWorldTest, ChangingTheMatrixAffectsBodiesAlreadyResting) {
    StaticBox(Vector3(0, -0.5f, 0), Vector3(10, 1, 10), 1);
    const BodyId box = DynamicBox(Vector3(0, 0.5f, 0), Vector3(1), 1.0f, 2);
    RunFor(world, 3.0f);
    ASSERT_NEAR(world.GetPosition(box).y, 0.5f, 0.02f);
    world.IgnoreLayerCollision(1, 2);
    RunFor(world, 0.5f);
    EXPECT_LT(world.GetPosition(box).y, 0.0f);  // asleep or not, it falls through now
    world.IgnoreLayerCollision(1, 2, false);
    world.SetPose(box, Vector3(0, 2, 0), kIdentity);
    world.SetVelocity(box, Vector3(0.0f));
    RunFor(world, 2.0f);
    EXPECT_NEAR(world.GetPosition(box).y, 0.5f, 0.02f);
}

// ---- contacts ----

TEST_F(PhysicsWorldTest, ContactEnterAndExitWithNormalsPointingAtEachBody) {
    world.SetGravity(Vector3(0.0f));
    int wallOwner = 0, boxOwner = 0;
    const BodyId wall = StaticBox(Vector3(0, 0, 5), Vector3(4, 4, 0.5f), 6, false, &wallOwner);
    const BodyId box = DynamicBox(Vector3(0, 0, 0), Vector3(1), 1.0f, 0, &boxOwner);
    world.SetVelocity(box, Vector3(0, 0, 8));
    int enters = 0, exits = 0;
    std::optional<CollisionEvent> mine, theirs;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.02f);
        for (const CollisionEvent& e : world.collisionEvents()) {
            if (e.type == ContactEventType::Enter && e.body == box) mine = e;
            if (e.type == ContactEventType::Enter && e.body == wall) theirs = e;
            if (e.body == box) (e.type == ContactEventType::Enter ? enters : exits)++;
        }
        // Hold it against the wall for a while, then pull it away.
        if (i < 40 && mine) world.SetVelocity(box, Vector3(0, 0, 0.5f));
        if (i == 40) world.SetVelocity(box, Vector3(0, 0, -3));
    }
    EXPECT_EQ(enters, 1);  // one begin however long it leans on the wall
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->otherBody, wall);
    EXPECT_EQ(mine->otherBodyOwner, &wallOwner);
    EXPECT_EQ(mine->otherColliderOwner, &wallOwner);
    EXPECT_EQ(theirs->otherBodyOwner, &boxOwner);
    ASSERT_FALSE(mine->contacts.empty());
    ASSERT_FALSE(theirs->contacts.empty());
    const Vector3 forward(0, 0, 1);
    for (const ContactPoint& p : mine->contacts) {
        EXPECT_NEAR(glm::dot(forward, p.normal), -1.0f, 0.01f);  // head-on
        EXPECT_NEAR(p.point.z, 4.75f, 0.05f);
    }
    for (const ContactPoint& p : theirs->contacts) EXPECT_NEAR(glm::dot(forward, p.normal), 1.0f, 0.01f);
    // The approach speed, not the rebound: the wall comes at the box at 8 m/s.
    EXPECT_NEAR(mine->relativeVelocity.z, -8.0f, 0.3f);
    EXPECT_NEAR(glm::dot(mine->relativeVelocity, mine->contacts[0].normal), 8.0f, 0.3f);
    EXPECT_NEAR(theirs->relativeVelocity.z, 8.0f, 0.3f);
}

TEST_F(PhysicsWorldTest, RestingOnTheGroundIsOneContactThatLasts) {
    StaticBox(Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    const BodyId box = DynamicBox(Vector3(0, 1, 0));
    int enters = 0, exits = 0;
    RunFor(world, 5.0f, [&](float) {
        enters += int(CollisionsOf(box, ContactEventType::Enter).size());
        exits += int(CollisionsOf(box, ContactEventType::Exit).size());
    });
    enters += int(CollisionsOf(box, ContactEventType::Enter).size());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(world.IsSleeping(box));
    // Destroying a body ends its contacts without exit events.
    world.DestroyBody(box);
    world.Step(0.02f);
    EXPECT_TRUE(world.collisionEvents().empty());
}

// Bodies that rest on, roll on or slide along another report one contact and no exits for as long
// as they touch, though their points wander about the touching distance and a rolling sphere's
// point is dropped and found again now and then.
TEST_F(PhysicsWorldTest, TouchingWhileMovingIsOneContactWithoutFlickers) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vector3 start;
        Vector3 gravity;
        Vector3 velocity;  // held every step
        float groundTilt;  // degrees about z
    };
    const Case cases[] = {
        {"box sliding on the ground", ColliderShape::Box(Vector3(1.0f, 0.5f, 2.0f)), Vector3(0, 0.3f, 0),
         Vector3(0, -9.81f, 0), Vector3(0, 0, 6), 0.0f},
        {"sphere rolling", ColliderShape::Sphere(0.4f), Vector3(0, 0.45f, 0), Vector3(0, -9.81f, 0),
         Vector3(3, 0, 4), 0.0f},
        {"capsule rolling", ColliderShape::Capsule(0.3f, 1.6f, 0), Vector3(0, 0.35f, 0),
         Vector3(0, -9.81f, 0), Vector3(0, 0, 5), 0.0f},
        {"box sliding down a slope", ColliderShape::Box(Vector3(1.0f)), Vector3(0, 0.6f, 0),
         Vector3(0, -9.81f, 0), Vector3(0.0f), 25.0f},
        {"box pressed along a wall", ColliderShape::Box(Vector3(1.0f)), Vector3(0, 0.55f, 0),
         Vector3(2.0f, 0, 0), Vector3(0, 0, 8), 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity(c.gravity);
        const Quaternion tilt = glm::angleAxis(glm::radians(c.groundTilt), Vector3(0, 0, 1));
        const BodyId ground = w.CreateBody(BodyType::Static, tilt * Vector3(0, -0.5f, 0), tilt);
        w.AddCollider(ground, ColliderShape::Box(Vector3(200, 1, 200)));
        const BodyId body = w.CreateBody(BodyType::Dynamic, tilt * c.start, tilt);
        w.AddCollider(body, c.shape);
        w.SetMass(body, 50.0f);
        w.SetSleepThresholds(body, 0.0f, 0.0f);
        int enters = 0, exits = 0;
        for (int i = 0; i < 200; ++i) {
            if (c.velocity != Vector3(0.0f)) {
                // Keep the push along the ground and let the contact decide the rest.
                const Vector3 normal = tilt * Vector3(0, 1, 0);
                const Vector3 v = w.GetVelocity(body);
                w.SetVelocity(body, c.velocity + normal * glm::dot(normal, v));
            }
            w.Step(0.02f);
            for (const CollisionEvent& e : w.collisionEvents()) {
                if (e.body != body) continue;
                (e.type == ContactEventType::Enter ? enters : exits)++;
            }
        }
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 0);
        EXPECT_GT(glm::length(w.GetVelocity(body)), 1.0f);  // it really moved along
    }
}

// ---- triggers ----

TEST_F(PhysicsWorldTest, TriggerSeesACompoundBodyOnceAndNeverItsOwnBody) {
    world.SetGravity(Vector3(0.0f));
    int zoneOwner = 0;
    const BodyId gate = world.CreateBody(BodyType::Static, Vector3(0, 0, 10), kIdentity);
    const ColliderId zone = world.AddCollider(gate, ColliderShape::Box(Vector3(6, 4, 2)), &zoneOwner, true);
    // A car-like body of three boxes that also carries its own trigger zone around it.
    int carOwner = 0;
    const BodyId car = world.CreateBody(BodyType::Dynamic, Vector3(0, 0, 0), kIdentity, &carOwner);
    world.AddCollider(car, ColliderShape::Box(Vector3(1.8f, 0.6f, 4), Vector3(0, 0.3f, 0)));
    world.AddCollider(car, ColliderShape::Box(Vector3(1.4f, 0.5f, 2), Vector3(0, 0.85f, -0.3f)));
    world.AddCollider(car, ColliderShape::Box(Vector3(0.3f, 0.2f, 1.0f), Vector3(0, 1.2f, -1.8f)));
    const ColliderId aura = world.AddCollider(car, ColliderShape::Box(Vector3(4, 3, 7)), nullptr, true);
    world.SetMass(car, 1200.0f);
    world.SetVelocity(car, Vector3(0, 0, 10));
    std::vector<TriggerEvent> events;
    RunFor(world, 2.5f, [&](float) {
        for (const TriggerEvent& e : world.triggerEvents()) events.push_back(e);
    });
    for (const TriggerEvent& e : world.triggerEvents()) events.push_back(e);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, ContactEventType::Enter);
    EXPECT_EQ(events[1].type, ContactEventType::Exit);
    for (const TriggerEvent& e : events) {
        EXPECT_EQ(e.trigger, zone);
        EXPECT_EQ(e.triggerOwner, &zoneOwner);
        EXPECT_EQ(e.otherBody, car);
        EXPECT_EQ(e.otherBodyOwner, &carOwner);
        EXPECT_NE(e.trigger, aura);  // the car's own zone never reports the car
    }
    EXPECT_GT(world.GetPosition(car).z, 20.0f);  // passed straight through
}

struct DisableCase {
    const char* name;
    int how;  // 0 disable the trigger, 1 remove it, 2 disable the body inside
};

TEST_F(PhysicsWorldTest, LeavingATriggerByDisablingSendsNoExit) {
    const DisableCase cases[] = {{"disable trigger", 0}, {"remove trigger", 1}, {"disable body", 2}};
    for (const DisableCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity(Vector3(0.0f));
        const BodyId gate = w.CreateBody(BodyType::Static, Vector3(0.0f), kIdentity);
        const ColliderId zone = w.AddCollider(gate, ColliderShape::Box(Vector3(4)), nullptr, true);
        const BodyId box = w.CreateBody(BodyType::Dynamic, Vector3(0.0f), kIdentity);
        w.AddCollider(box, ColliderShape::Box(Vector3(1)));
        w.Step(0.02f);
        ASSERT_EQ(w.triggerEvents().size(), 1u);
        EXPECT_EQ(w.triggerEvents()[0].type, ContactEventType::Enter);
        if (c.how == 0) w.SetColliderEnabled(zone, false);
        if (c.how == 1) w.RemoveCollider(zone);
        if (c.how == 2) w.SetBodyEnabled(box, false);
        for (int i = 0; i < 5; ++i) {
            w.Step(0.02f);
            EXPECT_TRUE(w.triggerEvents().empty());
        }
        // Back on while still overlapping: a fresh enter.
        if (c.how == 0) w.SetColliderEnabled(zone, true);
        if (c.how == 2) w.SetBodyEnabled(box, true);
        if (c.how != 1) {
            w.Step(0.02f);
            ASSERT_EQ(w.triggerEvents().size(), 1u);
            EXPECT_EQ(w.triggerEvents()[0].type, ContactEventType::Enter);
        }
    }
}

TEST_F(PhysicsWorldTest, TriggerSizeAndCentreCanChange) {
    world.SetGravity(Vector3(0.0f));
    const BodyId gate = world.CreateBody(BodyType::Static, Vector3(0.0f), kIdentity);
    const ColliderId zone = world.AddCollider(gate, ColliderShape::Box(Vector3(1)), nullptr, true);
    DynamicBox(Vector3(0, 0, 10));
    world.Step(0.02f);
    EXPECT_TRUE(world.triggerEvents().empty());
    world.SetColliderShape(zone, ColliderShape::Box(Vector3(2), Vector3(0, 0, 10)));
    const Bounds b = world.GetColliderBounds(zone);
    EXPECT_NEAR(b.center.z, 10.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
    world.Step(0.02f);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].type, ContactEventType::Enter);
}

// ---- fast bodies ----

struct TunnelCase {
    bool continuous;
    bool stopsAtWall;
};

TEST_F(PhysicsWorldTest, ContinuousCollisionStopsAFastBoxAtAThinWall) {
    const TunnelCase cases[] = {{true, true}, {false, false}};  // the shot tunnels without it
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.continuous);
        PhysicsWorld w;
        w.SetGravity(Vector3(0.0f));
        const BodyId wall = w.CreateBody(BodyType::Static, Vector3(0, 0, 20), kIdentity);
        w.AddCollider(wall, ColliderShape::Box(Vector3(10, 10, 0.5f)));
        const BodyId box = w.CreateBody(BodyType::Dynamic, Vector3(0, 0, 0), kIdentity);
        w.AddCollider(box, ColliderShape::Box(Vector3(0.4f)));
        w.SetContinuousCollision(box, c.continuous);
        w.SetVelocity(box, Vector3(0, 0, 250.0f / 3.6f));
        RunFor(w, 1.0f);
        EXPECT_EQ(w.GetPosition(box).z < 20.0f, c.stopsAtWall);
    }
}

// A road's barriers and walls are meshes: one sheet of triangles, no thickness at all. The sweep
// must find them from either face, corner first and spinning.
TEST_F(PhysicsWorldTest, ContinuousCollisionStopsFastBoxesAtAMeshSheet) {
    struct Case {
        const char* name;
        bool continuous;
        bool fromBehind;  // meets the sheet's back face
        float yawDegrees, spin;
        bool stops;
    };
    const Case cases[] = {
        {"head on", true, false, 0.0f, 0.0f, true},
        {"head on at its back", true, true, 0.0f, 0.0f, true},
        {"corner first", true, false, 25.0f, 0.0f, true},
        {"corner first at its back", true, true, -40.0f, 0.0f, true},
        {"spinning", true, false, 0.0f, 40.0f, true},
        {"without the sweep", false, false, 0.0f, 0.0f, false},  // the shot tunnels
    };
    auto sheet = std::make_shared<TriangleMesh>();
    sheet->vertices = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    sheet->indices = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity(Vector3(0.0f));
        const BodyId wall = w.CreateBody(BodyType::Static, Vector3(0, 0, 20), kIdentity);
        w.AddCollider(wall, ColliderShape::Mesh(sheet));
        const float start = c.fromBehind ? 40.0f : 0.0f, speed = (c.fromBehind ? -250.0f : 250.0f) / 3.6f;
        const BodyId box = w.CreateBody(BodyType::Dynamic, Vector3(0, 0, start),
                                        glm::angleAxis(glm::radians(c.yawDegrees), Vector3(0, 1, 0)));
        w.AddCollider(box, ColliderShape::Box(Vector3(0.4f, 0.4f, 0.8f)));
        w.SetContinuousCollision(box, c.continuous);
        w.SetAngularDrag(box, 0.0f);
        w.SetVelocity(box, Vector3(0, 0, speed));
        w.SetAngularVelocity(box, Vector3(0, c.spin, 0));
        RunFor(w, 1.0f);
        const float z = w.GetPosition(box).z;
        EXPECT_EQ(c.fromBehind ? z > 20.0f : z < 20.0f, c.stops) << z;
    }
}

// Fast bodies already in contact push on through the solver: the sweep leaves what a body touches
// alone, or it would find it at once and put the body back every tick, the pair frozen in place at
// full speed.
TEST_F(PhysicsWorldTest, FastBodiesInContactKeepMoving) {
    struct Case {
        const char* name;
        float behindSpeed, aheadSpeed;  // m/s; the one behind catches up or leans on the other
    };
    const Case cases[] = {{"pushing at 100 km/h", 28.0f, 27.5f}, {"catching up at 200 km/h", 56.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity(Vector3(0.0f));
        auto box = [&](float z, float speed) {
            const BodyId b = w.CreateBody(BodyType::Dynamic, Vector3(0, 0, z), kIdentity);
            w.AddCollider(b, ColliderShape::Box(Vector3(1.8f, 0.6f, 4.2f)));
            w.SetMass(b, 1200.0f);
            w.SetContinuousCollision(b, true);
            w.SetVelocity(b, Vector3(0, 0, speed));
            return b;
        };
        const BodyId behind = box(0.0f, c.behindSpeed);
        const BodyId ahead = box(4.25f, c.aheadSpeed);
        for (int i = 0; i < 50; ++i) {
            w.SetVelocity(behind, Vector3(0, 0, c.behindSpeed));  // keeps pushing
            w.Step(0.02f);
        }
        // A second at these speeds: both far on, the one behind still behind.
        EXPECT_GT(w.GetPosition(behind).z, 0.8f * c.aheadSpeed);
        EXPECT_GT(w.GetPosition(ahead).z, 4.25f + 0.8f * c.aheadSpeed);
        EXPECT_LT(w.GetPosition(behind).z, w.GetPosition(ahead).z);
    }
}

TEST_F(PhysicsWorldTest, CarAt250DoesNotPassThroughABarrier) {
    // Head on, and at angles that put a front corner into the barrier first.
    for (float yaw : {0.0f, 25.0f, -40.0f}) {
        SCOPED_TRACE(yaw);
        PhysicsWorld w;
        AddGround(w);
        const BodyId barrier = w.CreateBody(BodyType::Static, Vector3(0, 0.75f, 0), kIdentity);
        w.AddCollider(barrier, ColliderShape::Box(Vector3(40, 1.5f, 0.5f)));
        const Quaternion heading = glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0));
        TestVehicle car(w, Vector3(0, 0, -60), heading);
        w.SetVelocity(car.body, Vector3(0, 0, 250.0f / 3.6f));  // straight at the barrier
        int hits = 0;
        RunFor(w, 2.0f, [&](float) {
            for (const CollisionEvent& e : w.collisionEvents())
                hits += e.body == car.body && e.type == ContactEventType::Enter ? 1 : 0;
        });
        EXPECT_LT(car.position().z, 0.0f);
        EXPECT_GE(hits, 1);
    }
}

// ---- bodies ----

TEST_F(PhysicsWorldTest, CentreOfMassShiftKeepsThePoseAndBalancesForces) {
    world.SetGravity(Vector3(0.0f));
    const BodyId b = world.CreateBody(BodyType::Dynamic, Vector3(1, 2, 3), kIdentity);
    world.AddCollider(b, ColliderShape::Box(Vector3(2, 1, 4), Vector3(0, 0.5f, 0)));
    world.AddCollider(b, ColliderShape::Box(Vector3(2, 1, 2), Vector3(0, 1.5f, 0)));
    // Volume weighted: 8 m³ at 0.5 and 4 m³ at 1.5.
    EXPECT_NEAR(world.GetCenterOfMass(b).y, (8.0f * 0.5f + 4.0f * 1.5f) / 12.0f, 1e-5f);
    world.SetCenterOfMass(b, Vector3(0, 0.3f, 0.5f));
    EXPECT_NEAR(glm::length(world.GetPosition(b) - Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.GetWorldCenterOfMass(b) - Vector3(1, 2.3f, 3.5f)), 0.0f, 1e-5f);
    // A push through the centre of mass moves without turning; one beside it turns.
    world.AddForceAtPosition(b, Vector3(100, 0, 0), world.GetWorldCenterOfMass(b), ForceMode::Impulse);
    world.Step(0.02f);
    EXPECT_NEAR(glm::length(world.GetAngularVelocity(b)), 0.0f, 1e-5f);
    world.AddForceAtPosition(b, Vector3(100, 0, 0), world.GetWorldCenterOfMass(b) + Vector3(0, 0, 1),
                             ForceMode::Impulse);
    world.Step(0.02f);
    EXPECT_GT(world.GetAngularVelocity(b).y, 0.01f);  // a push on the nose to the right yaws right
    // Bounds follow the colliders, not the centre of mass.
    const Bounds bounds = world.GetBodyBounds(b);
    EXPECT_NEAR(bounds.extents.y, 1.0f, 0.05f);
}

struct ModeCase {
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step, 10 units on a 2 kg body
    float expectedSpin;      // 1 unit of torque on its inertia of 0.4 m r² = 0.2
};

TEST_F(PhysicsWorldTest, ForceModesScaleByMassAndTimeAsNamed) {
    const ModeCase cases[] = {{ForceMode::Force, 0.1f, 0.1f},
                              {ForceMode::Acceleration, 0.2f, 0.02f},
                              {ForceMode::Impulse, 5.0f, 5.0f},
                              {ForceMode::VelocityChange, 10.0f, 1.0f}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsWorld w;
        w.SetGravity(Vector3(0.0f));
        const BodyId b = w.CreateBody(BodyType::Dynamic, Vector3(0.0f), kIdentity);
        w.AddCollider(b, ColliderShape::Sphere(0.5f));
        w.SetMass(b, 2.0f);
        w.SetAngularDrag(b, 0.0f);
        w.AddForce(b, Vector3(10, 0, 0), c.mode);
        w.Step(0.02f);
        EXPECT_NEAR(w.GetVelocity(b).x, c.expectedVelocity, 1e-4f);
        w.Step(0.02f);  // forces last one step only
        EXPECT_NEAR(w.GetVelocity(b).x, c.expectedVelocity, 1e-4f);
        w.AddTorque(b, Vector3(0, 1, 0), c.mode);
        w.Step(0.02f);
        EXPECT_NEAR(w.GetAngularVelocity(b).y, c.expectedSpin, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, DragSlowsABodyByItsRatePerSecond) {
    world.SetGravity(Vector3(0.0f));
    const BodyId b = DynamicBox(Vector3(0.0f));
    world.SetDrag(b, 0.5f);
    world.SetVelocity(b, Vector3(10, 0, 0));
    RunFor(world, 1.0f);
    EXPECT_NEAR(world.GetVelocity(b).x, 10.0f * std::exp(-0.5f), 0.05f);
}

TEST_F(PhysicsWorldTest, TeleportTakesEffectAtOnceAndKeepsVelocity) {
    world.SetGravity(Vector3(0.0f));
    const BodyId b = DynamicBox(Vector3(0.0f));
    world.SetVelocity(b, Vector3(1, 0, 0));
    world.Step(0.02f);
    world.SetPose(b, Vector3(0, 0, 50), glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 0, 40), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.bodyId, b);
    EXPECT_FALSE(world.Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), hit, 20.0f));
    Vector3 p;
    Quaternion q;
    world.GetInterpolatedPose(b, 0.0f, p, q);  // no smear back to the old place
    EXPECT_NEAR(p.z, 50.0f, 1e-4f);
    world.Step(0.02f);
    EXPECT_NEAR(world.GetPosition(b).x, 0.02f, 1e-4f);
    EXPECT_NEAR(world.GetPosition(b).z, 50.0f, 1e-4f);
    world.GetInterpolatedPose(b, 0.5f, p, q);
    EXPECT_NEAR(p.x, 0.01f, 1e-4f);
}

TEST_F(PhysicsWorldTest, KinematicBodyMovesOnRequestAndPushesDynamicOnes) {
    world.SetGravity(Vector3(0.0f));
    const BodyId pusher = world.CreateBody(BodyType::Kinematic, Vector3(0.0f), kIdentity);
    world.AddCollider(pusher, ColliderShape::Box(Vector3(2)));
    const BodyId box = DynamicBox(Vector3(0, 0, 2.5f));
    float z = 0.0f;
    RunFor(world, 1.0f, [&](float) {
        z += 0.1f;
        world.MovePose(pusher, Vector3(0, 0, z), kIdentity);
    });
    EXPECT_NEAR(world.GetPosition(pusher).z, 5.0f, 1e-4f);
    EXPECT_NEAR(world.GetVelocity(pusher).z, 5.0f, 0.01f);
    EXPECT_GT(world.GetPosition(box).z, 6.0f);  // pushed ahead of it
}

TEST_F(PhysicsWorldTest, AStackOfBoxesStandsStill) {
    StaticBox(Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    std::vector<BodyId> boxes;
    boxes.reserve(6);
    for (int i = 0; i < 6; ++i)
        boxes.push_back(DynamicBox(Vector3(0, 0.5f + i * 1.0f, 0), Vector3(1), 10.0f));
    RunFor(world, 10.0f);
    for (int i = 0; i < 6; ++i) {
        const Vector3 p = world.GetPosition(boxes[i]);
        EXPECT_NEAR(p.x, 0.0f, 0.01f) << i;
        EXPECT_NEAR(p.z, 0.0f, 0.01f) << i;
        EXPECT_NEAR(p.y, 0.5f + i * 1.0f, 0.02f) << i;
    }
    EXPECT_TRUE(world.IsSleeping(boxes.back()));
}

TEST_F(PhysicsWorldTest, BoundsAreWorldAxisAligned) {
    const BodyId b = world.CreateBody(BodyType::Static, Vector3(5, 0, 0),
                                      glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0)));
    const ColliderId c = world.AddCollider(b, ColliderShape::Box(Vector3(2, 2, 2)));
    const Bounds bounds = world.GetColliderBounds(c);
    EXPECT_NEAR(bounds.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(bounds.extents.y, 1.0f, 1e-3f);
    const ColliderId s = world.AddCollider(b, ColliderShape::Sphere(1.0f, Vector3(0, 0, 3)));
    const Bounds all = world.GetBodyBounds(b);
    EXPECT_NEAR(all.Max().z, world.GetColliderBounds(s).Max().z, 1e-4f);
    EXPECT_NEAR(all.Min().z, bounds.Min().z, 1e-4f);
}

TEST_F(PhysicsWorldTest, StaleHandlesStayInvalid) {
    const BodyId a = DynamicBox(Vector3(0.0f));
    const ColliderId ca = world.AddCollider(a, ColliderShape::Sphere(1.0f));
    world.DestroyBody(a);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(ca));
    const BodyId b = DynamicBox(Vector3(0.0f));  // reuses the slot
    EXPECT_EQ(b.index, a.index);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_TRUE(world.IsValid(b));
    world.SetVelocity(a, Vector3(5, 0, 0));  // ignored
    EXPECT_EQ(world.GetVelocity(b), Vector3(0.0f));
}

TEST_F(PhysicsWorldTest, CapsulesLieAlongTheirDirection) {
    const BodyId b = world.CreateBody(BodyType::Static, Vector3(0.0f), kIdentity);
    const ColliderId x = world.AddCollider(b, ColliderShape::Capsule(0.5f, 3.0f, 0));
    const ColliderId z = world.AddCollider(b, ColliderShape::Capsule(0.5f, 4.0f, 2, Vector3(0, 5, 0)));
    EXPECT_NEAR(world.GetColliderBounds(x).extents.x, 1.5f, 1e-3f);
    EXPECT_NEAR(world.GetColliderBounds(x).extents.z, 0.5f, 1e-3f);
    EXPECT_NEAR(world.GetColliderBounds(z).extents.z, 2.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 5, -10), Vector3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
