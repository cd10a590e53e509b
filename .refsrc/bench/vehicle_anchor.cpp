// Our physics against the best-known alternative, side by side in one process: Bullet's own
// ray-cast vehicles (btRaycastVehicle) built with the same masses, body boxes, wheel mounts and
// springs as our cars, on the same ground, at the same pace and in the same lanes. Their wheel
// rays skip their own chassis. The two sides step in turn, one step each, over a fixed window of
// steps; each run builds both anew, and the figures are the medians over the runs.
//
//   * bare physics: 21 bare test cars (fixtures/physics/TestVehicle.h) on a 3 km road of 24,000
//     triangles with two barriers; ours is PhysicsWorld::Step with the wheel colliders;
//   * full game step: 1, 6 and 21 built cars racing on dune_highway (bench/BenchRace.h); ours is
//     the whole fixed step (every FixedUpdate, the physics, the contact delivery); theirs gets the
//     track's meshes, boxes and triggers as our scene builder made them, in a plain Bullet world.
//
// It also lists the cars that lost their wheels (no wheel down for a second or more) on either
// side. Arguments: runs (default 5), window steps (default 1500), and "bare" or "game" to run one
// half only. KESTOVA_ANCHOR_STOCK_LEAN=1 gives the stock world the one setting a careful Bullet user
// would add (no box refresh for objects at rest). Pin it to one core
// (taskset -c N); the machine's other work then falls on both sides alike.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "fixtures/physics/TestVehicle.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Quaternion;
using engine::Vector3;

// Both sides advance by this step, in seconds, so a count of steps converts directly to time: 50
// steps are 1 s.
constexpr float kStep = 0.02f;

// These helpers only reorder components: neither side's axes, signs or units are changed on the
// way across.
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's quaternion constructor takes w last, while ours takes it first. Passing the four values
// straight through would still compile and would silently turn the cars.
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// Takes its own copy because it sorts, so the caller's run order survives. An even count gives the
// upper of the two middle values (index 2 of 4), not their mean, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// ---- the stock side ----

// A car as both sides build it, in its object's frame.
struct CarShape {
    // The defaults are placeholders: ShapeOf overwrites mass, centre and inertia with the values
    // our physics world holds for the finished car.
    float mass = 1200.0f;
    Vector3 centerOfMass{0.0f};
    Vector3 inertia{1.0f};
    struct Box {
        Vector3 size{1.0f}, center{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Box> boxes;
    struct WheelShape {
        Vector3 top{0.0f};  // the top of the suspension travel
        float radius = 0.34f, travel = 0.2f, spring = 35000.0f, damper = 4500.0f, target = 0.5f;
        float grip = 1.0f;
        bool front = false, driven = false;
    };
    std::vector<WheelShape> wheels;
};

// Reads a car's shape back from our physics world, so the stock twin copies what was really built.
// wheels, tops and driven are parallel lists, one entry per wheel, and driven and tops must be at
// least as long as wheels. The tops are expected in the body's own frame.
CarShape ShapeOf(engine::PhysicsWorld& world, engine::BodyId body,
                 const std::vector<engine::ColliderId>& boxes,
                 const std::vector<const engine::WheelCollider*>& wheels, const std::vector<Vector3>& tops,
                 const std::vector<bool>& driven) {
    CarShape shape;
    shape.mass = world.GetMass(body);
    shape.centerOfMass = world.GetCenterOfMass(body);
    shape.inertia = world.GetInertiaTensor(body);
    for (engine::ColliderId id : boxes) {
        const engine::ColliderShape& s = world.GetColliderShape(id);
        // Only boxes cross over; a collider of another type on the car leaves no trace in the
        // stock chassis.
        if (s.type != engine::ShapeType::Box) continue;
        shape.boxes.push_back({s.size, s.center, s.rotation});
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const engine::WheelCollider& w = *wheels[i];
        CarShape::WheelShape ws;
        ws.top = tops[i];
        ws.radius = w.radius;
        ws.travel = w.suspensionDistance;
        ws.spring = w.suspensionSpring.spring;
        ws.damper = w.suspensionSpring.damper;
        ws.target = w.suspensionSpring.targetPosition;
        // Bullet's wheel has one friction number where ours has a curve, so the highest value of
        // the sideways curve stands in for it, with a floor of 0.5.
        ws.grip = std::max(w.sidewaysFriction.MaxValue(), 0.5f);
        // A wheel counts as front when its mount lies ahead of the centre of mass along z.
        // StockCar steers exactly these wheels.
        ws.front = tops[i].z > shape.centerOfMass.z;
        ws.driven = driven[i];
        shape.wheels.push_back(ws);
    }
    return shape;
}

// Wheel rays that never hit their own chassis.
class OwnChassisSkipped : public btVehicleRaycaster {
public:
    OwnChassisSkipped(btDynamicsWorld& world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}
    // btRaycastVehicle reads a null return as a wheel with no ground under it, and any other
    // pointer as contact, taking the point, normal and fraction from result. The fraction runs
    // from 0 at from to 1 at to.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The chassis is rejected before the ray is tested against its shape. The ray
                // starts at the suspension mount, which can lie inside the body boxes, so the
                // chassis could otherwise be taken for the ground.
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to);
        cb.self = chassis_;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (body == nullptr || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

class StockCar {
public:
    // Builds the chassis, registers it, poses it and only then hangs the wheels on it. Bullet puts
    // a body's origin at its centre of mass, while our shapes are given from the object's origin,
    // so boxes and wheel mounts are all shifted by -com_.
    StockCar(btDiscreteDynamicsWorld& world, const CarShape& shape, const Vector3& position,
             const Quaternion& rotation)
        : world_(world), com_(shape.centerOfMass), mass_(shape.mass) {
        shape_ = std::make_unique<btCompoundShape>();
        for (const CarShape::Box& b : shape.boxes) {
            auto box = std::make_unique<btBoxShape>(Bt(glm::abs(b.size) * 0.5f));
            shape_->addChildShape(btTransform(Bt(b.rotation), Bt(b.center - com_)), box.get());
            boxes_.push_back(std::move(box));
        }
        btRigidBody::btRigidBodyConstructionInfo info(shape.mass, nullptr, shape_.get(), Bt(shape.inertia));
        body_ = std::make_unique<btRigidBody>(info);
        // A car that stands still would otherwise be put to sleep by Bullet and drop out of the
        // work being timed.
        body_->setActivationState(DISABLE_DEACTIVATION);
        // Bullet's own continuous collision: one swept sphere inside the body.
        float thinnest = 1e9f;
        // Finds the smallest edge over all the boxes. With a thinnest edge of 0.5 m, the sweep
        // starts once a step moves the body more than 0.25 m, and uses a sphere of radius 0.2 m,
        // which fits inside that box's half thickness of 0.25 m. Without boxes the threshold stays
        // enormous and the sweep never starts.
        for (const CarShape::Box& b : shape.boxes)
            thinnest = std::min({thinnest, b.size.x, b.size.y, b.size.z});
        body_->setCcdMotionThreshold(0.5f * thinnest);
        body_->setCcdSweptSphereRadius(0.4f * thinnest);
        world_.addRigidBody(body_.get());
        // The body must exist before this call, but the vehicle does not yet, which is why Place
        // checks vehicle_ before it resets the suspension.
        Place(position, rotation);

        raycaster_ = std::make_unique<OwnChassisSkipped>(world_, body_.get());
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, body_.get(), raycaster_.get());
        // Axis indices for right, up and forward: x, y and z, matching forward(), which turns (0,
        // 0, 1).
        vehicle_->setCoordinateSystem(0, 1, 2);
        const float g = 9.81f;
        for (const CarShape::WheelShape& w : shape.wheels) {
            // Bullet's spring works per kilogram of the whole car, from a rest length; ours carries
            // the wheel's share of the weight with a preload and rests at the target position.
            const float share = shape.mass / static_cast<float>(shape.wheels.size());
            const float stiffness = w.spring / shape.mass;
            const float sag = share * g / w.spring;
            const float rest = w.travel * (1.0f - w.target) + sag;
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = stiffness;
            // Bullet multiplies the whole suspension force by the chassis mass, so the damper is
            // divided by the mass just as the spring is. Our single damper value serves for both
            // compression and rebound.
            tuning.m_suspensionCompression = w.damper / shape.mass;
            tuning.m_suspensionDamping = w.damper / shape.mass;
            // Bullet wants this one length in centimetres: 0.2 m of travel becomes 20.
            tuning.m_maxSuspensionTravelCm = 100.0f * w.travel;
            tuning.m_frictionSlip = w.grip;
            // The cap is twenty times the wheel's resting load, 58,860 N for a 300 kg share, so it
            // leaves room for hard landings while still bounding the force.
            tuning.m_maxSuspensionForce = 20.0f * share * g;
            btWheelInfo& info = vehicle_->addWheel(Bt(w.top - com_), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   rest, w.radius, tuning, w.front);
            // Bullet scales the height at which the tyre's side force acts by this factor, so a
            // tenth of the real lever arm is left to roll the body in a turn.
            info.m_rollInfluence = 0.1f;
            // driven_ and front_ are filled in the order of addWheel, so Bullet's wheel index also
            // indexes both lists.
            driven_.push_back(w.driven);
            front_.push_back(w.front);
        }
        // As an action, the vehicle is updated by the world inside its own step, so
        // StockWorld::Step needs no separate call per car and the timing covers the wheels too.
        world_.addAction(vehicle_.get());
    }
    // The world holds plain pointers to the vehicle and the body, so both are taken out before the
    // members are freed. The world must therefore outlive its cars.
    ~StockCar() {
        world_.removeAction(vehicle_.get());
        world_.removeRigidBody(body_.get());
    }

    // Takes the pose of the object's origin, as our side gives it, and moves it to the centre of
    // mass for Bullet. The car is left at rest: speed, spin and suspension are all reset, so a
    // caller who wants it moving calls Launch afterwards.
    void Place(const Vector3& position, const Quaternion& rotation) {
        body_->setWorldTransform(btTransform(Bt(rotation), Bt(position + rotation * com_)));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        if (vehicle_) vehicle_->resetSuspension();
    }
    // Replaces the whole velocity rather than adding to it, so any sideways or vertical speed is
    // lost.
    void Launch(float speed) { body_->setLinearVelocity(Bt(forward() * speed)); }

    // Steering in degrees, positive to the right; drive and brake in newtons per driven wheel.
    void Drive(float steerDegrees, float drive, float brake) {
        // Bullet keeps a wheel's steering, engine force and brake until they are set again. That
        // is why unsteered and undriven wheels are given an explicit zero, and why a step without
        // this call repeats the last inputs. The brake goes to all the wheels, driven or not.
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            vehicle_->setSteeringValue(
                front_[static_cast<std::size_t>(i)] ? glm::radians(steerDegrees) : 0.0f, i);
            vehicle_->applyEngineForce(driven_[static_cast<std::size_t>(i)] ? drive : 0.0f, i);
            vehicle_->setBrake(brake, i);
        }
    }

    // Undoes the shift made in Place: the body's origin is the centre of mass, and subtracting the
    // turned offset gives back the object's origin, comparable with our car's position.
    Vector3 position() const { return Glm(body_->getWorldTransform().getOrigin()) - rotation() * com_; }
    Quaternion rotation() const { return Glm(body_->getWorldTransform().getRotation()); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 velocity() const { return Glm(body_->getLinearVelocity()); }
    float speed() const { return glm::length(velocity()); }
    float mass() const { return mass_; }
    // Reads the contact flags left by the vehicle's latest update, without casting new rays, so
    // the answer belongs to the last step taken.
    int WheelsDown() const {
        int n = 0;
        for (int i = 0; i < vehicle_->getNumWheels(); ++i)
            n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
        return n;
    }

private:
    btDiscreteDynamicsWorld& world_;
    // Centre of mass in the object's frame. The boxes, the wheel mounts, Place and position() must
    // all use the same offset, or the chassis, wheels and reported position drift apart.
    Vector3 com_;
    float mass_;
    std::unique_ptr<btCompoundShape> shape_;
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
    std::unique_ptr<btRigidBody> body_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<OwnChassisSkipped> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<bool> driven_, front_;
};

// Owns a plain Bullet world with all that it points to: Bullet keeps raw pointers to shapes, index
// arrays and bodies, so whatever is handed over is stored here for the life of the world.
class StockWorld {
public:
    StockWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet refreshes every object's box each step unless told not to; a careful user of it
        // turns that off for a world full of static track pieces.
        if (std::getenv("KESTOVA_ANCHOR_STOCK_LEAN")) world.setForceUpdateAllAabbs(false);
    }
    ~StockWorld() {
        // Each car takes itself out of the world in its destructor, so the cars go first, while
        // the world still stands.
        cars.clear();
        // The static objects are also taken out before they are freed. The members then fall in
        // reverse order of declaration, with the objects going before the shapes they use and the
        // world after both.
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    // A static collider (or trigger volume) at a world pose.
    void AddStatic(const engine::ColliderShape& s, const Vector3& position, const Quaternion& rotation,
                   bool trigger) {
        std::unique_ptr<btCollisionShape> shape;
        if (s.type == engine::ShapeType::Box) {
            // Bullet's box takes half extents, ours full sizes. The absolute value turns a
            // mirrored, negative size into a usable one.
            shape = std::make_unique<btBoxShape>(Bt(glm::abs(s.size) * 0.5f));
        } else if (s.type == engine::ShapeType::Sphere) {
            shape = std::make_unique<btSphereShape>(std::fabs(s.radius));
        } else if (s.type == engine::ShapeType::Capsule) {
            // Our height spans the whole capsule, Bullet's only the straight part between the
            // caps: height 2 with radius 0.5 gives 1. A capsule shorter than its diameter gets 0
            // and so becomes a sphere.
            shape = std::make_unique<btCapsuleShape>(std::fabs(s.radius),
                                                     std::max(s.height - 2.0f * s.radius, 0.0f));
        } else if (s.type == engine::ShapeType::Mesh && s.mesh && s.mesh->indices.size() >= 3) {
            // The indices are copied because the Bullet array is set up for signed ints. Its
            // pointer into the copy survives growth of meshIndices, since moving an inner vector
            // keeps its buffer.
            auto& indices = meshIndices.emplace_back(s.mesh->indices.begin(), s.mesh->indices.end());
            // The vertices are not copied: Bullet reads them in place, so the shared pointer is
            // kept to hold the mesh alive.
            meshes.push_back(s.mesh);
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(s.mesh->vertices.size()), const_cast<float*>(&s.mesh->vertices[0].x),
                static_cast<int>(sizeof(Vector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            arrays.push_back(std::move(array));
        } else {
            // An unhandled type, or a mesh without a full triangle, adds nothing to the world.
            return;
        }
        // The collider's own offset and turn are applied first, inside the body's frame, and then
        // the body's pose. Swapping the factors would swing an off-centre collider around the
        // wrong point.
        const btTransform pose = btTransform(Bt(rotation), Bt(position)) *
                                 btTransform(Bt(glm::normalize(s.rotation)), Bt(s.center));
        std::unique_ptr<btCollisionObject> object;
        // A trigger is a bare collision object without contact response: the world still finds its
        // overlaps and pays for them, but cars pass through it.
        if (trigger) {
            object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_STATIC_OBJECT);
            object->setWorldTransform(pose);
            world.addCollisionObject(object.get());
        } else {
            // A mass of zero is what makes a Bullet body static.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            object = std::move(body);
        }
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(object));
    }

    // The time passed equals the fixed step, so each call runs exactly one sub-step and leaves no
    // remainder to interpolate.
    void Step() { world.stepSimulation(kStep, 1, kStep); }

    // The order of these five matters: the world is built from the four before it and, as the
    // later member, is destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<StockCar>> cars;

private:
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::vector<int>> meshIndices;
    std::vector<std::shared_ptr<const engine::TriangleMesh>> meshes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
};

// Counts the steps each car has spent with no wheel down, and remembers the cars that went a
// second or more so.
struct WheelWatch {
    // Both lists are indexed by car: airborne is the current unbroken spell in steps, longest the
    // greatest spell so far.
    std::vector<int> airborne, longest;
    // Must be called once per step for each car, since calls are counted as steps. The lists grow
    // on demand, so a car first seen late starts from zero. After 49 steps in the air, a single
    // wheel touching clears airborne but leaves longest at 49, one short of lost.
    void Update(std::size_t car, int wheelsDown) {
        if (airborne.size() <= car) {
            airborne.resize(car + 1, 0);
            longest.resize(car + 1, 0);
        }
        airborne[car] = wheelsDown == 0 ? airborne[car] + 1 : 0;
        longest[car] = std::max(longest[car], airborne[car]);
    }
    int Lost() const {
        int n = 0;
        // Fifty steps of kStep make one second.
        for (int s : longest) n += s >= 50 ? 1 : 0;
        return n;
    }
    // Uses the current spell, not the longest, so a car that landed again counts as lost but not
    // as stuck. A stuck car is always lost too.
    int StuckNow() const {
        int n = 0;
        for (int s : airborne) n += s >= 50 ? 1 : 0;
        return n;
    }
};

// ---- bare physics ----

constexpr float kRoadLength = 3000.0f;
// The road runs from -8 to 8 in x, and the barriers' inner faces stand exactly on those edges.
constexpr float kRoadHalfWidth = 8.0f;

// Two waves, about 220 m and 57 m long, which together stay within 0.55 m of zero. The mesh, the
// start poses and the recycling all use this function, so cars are set down on the surface they
// will drive on.
float RoadHeight(float z) {
    return 0.4f * std::sin(z / 35.0f) + 0.15f * std::sin(z / 9.0f);
}

std::shared_ptr<engine::TriangleMesh> Road() {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    // Rows lie 2 m apart: 1500 rows of 8 squares with two triangles each give the 24,000
    // triangles.
    const int across = 8, along = static_cast<int>(kRoadLength / 2.0f);
    for (int j = 0; j <= along; ++j) {
        const float z = static_cast<float>(j) * 2.0f;
        for (int i = 0; i <= across; ++i)
            mesh->vertices.emplace_back(
                -kRoadHalfWidth + static_cast<float>(i) * (2.0f * kRoadHalfWidth / across), RoadHeight(z), z);
    }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            // a is a square's near left corner and b the one behind it in the next row, nine
            // vertices on. The first square gives (0, 9, 1) and (1, 9, 10), both wound so that z
            // cross x points their normals up.
            const auto a = static_cast<std::uint32_t>(j * (across + 1) + i),
                       b = a + static_cast<std::uint32_t>(across + 1);
            mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return mesh;
}

// The lane keeper both sides use on the straight road: hold the lane and about 90 km/h; the
// first car weaves. Returns steering degrees and whether to drive.
struct LaneKeeper {
    // Both terms steer back towards the wanted line, and the heading term damps the swing. A car 2
    // m right of it and pointing 5 degrees right gets -3 - 6 = -9 degrees, a turn to the left. The
    // weaving car has lane -5, so its wanted line swings between -8 and -2, right out to the
    // barrier face.
    static float Steer(const Vector3& p, const Vector3& f, float lane, bool weave) {
        const float wanted = lane + (weave ? 3.0f * std::sin(p.z / 25.0f) : 0.0f);
        const float heading = std::atan2(f.x, f.z) * 57.2958f;  // degrees right of the road
        return std::clamp(-1.5f * (p.x - wanted) - 1.2f * heading, -25.0f, 25.0f);
    }
};

// Holds the two bare worlds with the same cars at the same index in ourCars, theirs.cars and
// lanes. Our world is declared before our cars, so it outlives them.
struct BareSides {
    engine::PhysicsWorld ours;
    std::vector<std::unique_ptr<testing_physics::TestVehicle>> ourCars;
    StockWorld theirs;
    std::vector<float> lanes;
    WheelWatch ourWatch, theirWatch;

    BareSides() {
        const auto road = Road();
        const engine::BodyId roadBody = ours.CreateBody(engine::BodyType::Static);
        ours.AddCollider(roadBody, engine::ColliderShape::Mesh(road));
        theirs.AddStatic(engine::ColliderShape::Mesh(road), Vector3(0.0f), Quaternion(1, 0, 0, 0), false);
        for (float side : {-1.0f, 1.0f}) {
            // The walls are 0.5 m thick with their centres 0.25 m beyond the road's edge. They
            // reach from -0.5 to 1.5 m in height.
            const Vector3 at(side * (kRoadHalfWidth + 0.25f), 0.5f, kRoadLength * 0.5f);
            const auto wall = engine::ColliderShape::Box(Vector3(0.5f, 2.0f, kRoadLength));
            ours.AddCollider(ours.CreateBody(engine::BodyType::Static, at), wall);
            theirs.AddStatic(wall, at, Quaternion(1, 0, 0, 0), false);
        }
        for (int i = 0; i < 21; ++i) {
            // Three lanes at -5, 0 and 5, with 18 m between neighbours, so cars sharing a lane
            // start 54 m apart.
            const float lane = -5.0f + static_cast<float>(i % 3) * 5.0f;
            const float z = 50.0f + static_cast<float>(i) * 18.0f;
            const Vector3 start(lane, RoadHeight(z), z);
            ourCars.push_back(std::make_unique<testing_physics::TestVehicle>(ours, start));
            lanes.push_back(lane);
            ourCars.back()->Launch(20.0f + static_cast<float>(i % 5));
            testing_physics::TestVehicle& car = *ourCars.back();
            std::vector<const engine::WheelCollider*> wheels;
            std::vector<Vector3> tops;
            for (const auto& w : car.wheels) {
                wheels.push_back(w.get());
                tops.push_back(w->center);
            }
            // Our car is built first and its twin read from it. In the order of car.wheels, the
            // last two are driven.
            const CarShape shape =
                ShapeOf(ours, car.body, {car.collider}, wheels, tops, {false, false, true, true});
            theirs.cars.push_back(
                std::make_unique<StockCar>(theirs.world, shape, start, Quaternion(1, 0, 0, 0)));
            theirs.cars.back()->Launch(20.0f + static_cast<float>(i % 5));
        }
        // Two seconds of driving before any timing, so the drop onto the springs and the first
        // contacts stay out of the window.
        for (int i = 0; i < 100; ++i) {
            StepOurs();
            StepTheirs();
        }
    }

    void StepOurs() {
        for (std::size_t i = 0; i < ourCars.size(); ++i) {
            testing_physics::TestVehicle& car = *ourCars[i];
            const Vector3 p = car.position();
            // Near the end a car goes back to z = 60, set 5 cm above the road so that it does not
            // start inside it, and gets no new controls for that step.
            if (p.z > kRoadLength - 100.0f) {
                ours.SetPose(car.body, Vector3(lanes[i], RoadHeight(60.0f) + 0.05f, 60.0f),
                             Quaternion(1, 0, 0, 0));
                continue;
            }
            car.Steer(LaneKeeper::Steer(p, car.forward(), lanes[i], i == 0));
            car.Motor(car.speed() < 25.0f ? 500.0f : 0.0f);
        }
        ours.Step(kStep);
    }
    void StepTheirs() {
        for (std::size_t i = 0; i < theirs.cars.size(); ++i) {
            StockCar& car = *theirs.cars[i];
            const Vector3 p = car.position();
            if (p.z > kRoadLength - 100.0f) {
                car.Place(Vector3(lanes[i], RoadHeight(60.0f) + 0.05f, 60.0f), Quaternion(1, 0, 0, 0));
                continue;
            }
            // The same torque per driven wheel as ours, as a force at the tyre.
            const float drive = car.speed() < 25.0f ? 500.0f / 0.34f : 0.0f;
            car.Drive(LaneKeeper::Steer(p, car.forward(), lanes[i], i == 0), drive, 0.0f);
        }
        theirs.Step();
    }
    // Kept out of both step functions so that its cost falls outside the timed stretches. Call it
    // once after each pair of steps, because WheelWatch counts calls.
    void Watch() {
        for (std::size_t i = 0; i < ourCars.size(); ++i) {
            int down = 0;
            for (const auto& w : ourCars[i]->wheels) down += w->isGrounded() ? 1 : 0;
            ourWatch.Update(i, down);
            theirWatch.Update(i, theirs.cars[i]->WheelsDown());
        }
    }
    double OurKmh() const {
        double kmh = 0.0;
        for (const auto& c : ourCars) kmh += c->speedKmh() / static_cast<double>(ourCars.size());
        return kmh;
    }
    double TheirKmh() const {
        double kmh = 0.0;
        for (const auto& c : theirs.cars) kmh += c->speed() * 3.6 / static_cast<double>(theirs.cars.size());
        return kmh;
    }
};

// ---- the full game step ----

// The stock twin of a race: the track's static colliders and triggers, and a stock car for every
// built car, driven along the same lane at the same pace by a pure-pursuit driver.
struct GameSides {
    // The race is built first and destroyed last; the drivers keep reading its route throughout
    // the run.
    bench_race::Race race;
    StockWorld theirs;
    struct Driver {
        float laneOffset = 0.0f, cruiseKmh = 0.0f, distance = 0.0f, startDistance = 0.0f;
        Vector3 start{0.0f};
        Quaternion startRotation{1, 0, 0, 0};
    };
    // One driver per stock car, at the same index as theirs.cars and race.cars.
    std::vector<Driver> drivers;
    WheelWatch ourWatch, theirWatch;
    int statics = 0, triggers = 0;

    // Copies the scene's fixed colliders, then builds a twin for each car, then runs the twins up
    // to speed. If the race is not ready it stops at once with no cars, so the caller must check
    // race.ready() before stepping.
    explicit GameSides(int cars) : race(cars) {
        if (!race.ready()) return;
        engine::PhysicsWorld& world = engine::PhysicsSystem::Require().world();
        for (engine::Collider* c : race.engine.FindObjectsOfType<engine::Collider>()) {
            // Colliders attached to a rigidbody are left out here, since the cars get their own
            // chassis below, and one without an id has no shape in the physics world to copy.
            if (c->attachedRigidbody() != nullptr || !c->colliderId()) continue;
            const engine::BodyId body = world.GetColliderBody(c->colliderId());
            theirs.AddStatic(world.GetColliderShape(c->colliderId()), world.GetPosition(body),
                             world.GetRotation(body), world.IsTrigger(c->colliderId()));
            (world.IsTrigger(c->colliderId()) ? triggers : statics)++;
        }
        for (const bench_race::RaceCar& entry : race.cars) {
            engine::Rigidbody* rb = entry.car->rigidbody();
            std::vector<engine::ColliderId> boxes;
            for (engine::Collider* c : entry.car->gameObject().GetComponentsInChildren<engine::Collider>())
                if (c->attachedRigidbody() == rb && !c->isTrigger() && c->colliderId())
                    boxes.push_back(c->colliderId());
            std::vector<const engine::WheelCollider*> wheels;
            std::vector<Vector3> tops;
            std::vector<bool> driven;
            for (const Wheel& w : entry.car->Wheels) {
                // A missing collider skips the wheel in all three lists alike, which keeps their
                // indices matched for ShapeOf.
                if (!w.WheelCollider) continue;
                const engine::WheelCollider& wc = *w.WheelCollider;
                wheels.push_back(&wc);
                // Carries the wheel's centre from world space into the body's frame, which makes
                // the mount independent of where the car stands at this moment.
                tops.push_back(glm::inverse(rb->rotation()) *
                               (wc.transform().TransformPoint(wc.center) - rb->position()));
                driven.push_back(true);
            }
            const CarShape shape = ShapeOf(world, rb->bodyId(), boxes, wheels, tops, driven);
            Driver d;
            d.laneOffset = entry.laneOffset;
            d.cruiseKmh = entry.cruiseKmh;
            // The whole route is searched just once per car; from then on StepTheirs moves the
            // distance along by the car's own progress.
            d.distance = d.startDistance = DistanceOf(entry.startPosition, 0.0f, race.route->Length);
            d.start = entry.startPosition;
            d.startRotation = entry.startRotation;
            theirs.cars.push_back(std::make_unique<StockCar>(theirs.world, shape, d.start, d.startRotation));
            drivers.push_back(d);
        }
        // Off the line and up to speed, as ours did.
        for (int i = 0; i < 300; ++i) StepTheirs();
    }

    // The route distance nearest to a point, searched in 1 m steps between two distances.
    float DistanceOf(const Vector3& p, float from, float to) const {
        float best = from, bestD2 = 1e30f;
        for (float d = from; d <= to; d += 1.0f) {
            const Vector3 q = race.route->GetRoutePosition(d);
            const float d2 = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
            if (d2 < bestD2) {
                bestD2 = d2;
                best = d;
            }
        }
        return best;
    }
    // A positive offset lies to the right of travel: heading along z, (0, 0, 1), the offset points
    // along x, (1, 0, 0). The direction is flattened first so that a slope does not shorten the
    // offset, and a direction with almost no ground part gives the centre line instead of a
    // division by nearly zero.
    Vector3 LinePoint(float distance, float offset) const {
        const WaypointCircuit::RoutePoint p = race.route->GetRoutePoint(distance);
        Vector3 f = p.direction;
        f.y = 0.0f;
        const float len = glm::length(f);
        if (len < 1e-4f) return p.position;
        f /= len;
        return p.position + Vector3(f.z, 0.0f, -f.x) * offset;
    }

    double StepOurs() {
        // Cars near the end are moved before the step, and only the time that FixedStep returns
        // reaches the totals.
        race.Recycle();
        return race.FixedStep();
    }
    // Timed like ours: the step with the vehicles in it, not the driver (ours drives in Update).
    double StepTheirs() {
        for (std::size_t i = 0; i < theirs.cars.size(); ++i) {
            StockCar& car = *theirs.cars[i];
            Driver& d = drivers[i];
            const Vector3 p = car.position();
            // Along the route: the progress beside the car.
            const WaypointCircuit::RoutePoint here = race.route->GetRoutePoint(d.distance);
            // Projects the car's offset from its last route point onto the route's direction. A
            // car 0.5 m further along a straight adds 0.5, while drifting sideways adds nothing.
            d.distance += glm::dot(p - here.position, here.direction);
            if (d.distance > race.route->Length - bench_race::kRecycleBeforeEnd) {
                car.Place(d.start, d.startRotation);
                // The distance must go back together with the pose, or the next projection would
                // measure from a point at the far end of the route.
                d.distance = d.startDistance;
                continue;
            }
            const float speed = car.speed();
            // The aim point moves out with speed: 5 m when standing, 12 m at 20 m/s. A longer look
            // ahead keeps fast cars from swinging about the lane.
            const Vector3 target = LinePoint(d.distance + 5.0f + 0.35f * speed, d.laneOffset);
            const Vector3 local = glm::inverse(car.rotation()) * (target - p);
            // In the car's frame x is right and z ahead, so a point 1 m right and 12 m ahead asks
            // for about 4.8 degrees to the right.
            const float steer = std::clamp(glm::degrees(std::atan2(local.x, local.z)), -30.0f, 30.0f);
            const float error = d.cruiseKmh / 3.6f - speed;
            // The pull grows with the missing speed up to 3 m/s2 times the mass, then is split
            // over four wheels. For 1200 kg, a lack of 2 m/s gives 1200 N in all, 300 per wheel,
            // and the cap is reached at 6 m/s.
            const float drive = std::clamp(error * car.mass() * 0.5f, 0.0f, car.mass() * 3.0f) / 4.0f;
            // Brakes only once the car is more than 1.5 m/s too fast. Between that and the wanted
            // speed it coasts, so it does not flip between pulling and braking.
            const float brake = error < -1.5f ? car.mass() * 0.5f : 0.0f;
            car.Drive(steer, drive, brake);
        }
        const Clock::time_point t0 = Clock::now();
        theirs.Step();
        return Seconds(t0, Clock::now());
    }
    void Watch() {
        for (std::size_t i = 0; i < race.cars.size(); ++i) {
            ourWatch.Update(i, bench_race::Race::WheelsDown(*race.cars[i].car));
            theirWatch.Update(i, theirs.cars[i]->WheelsDown());
        }
    }
    double TheirKmh() const {
        double kmh = 0.0;
        for (const auto& c : theirs.cars) kmh += c->speed() * 3.6 / static_cast<double>(theirs.cars.size());
        return kmh;
    }
};

// One line of the table. The lists hold one mean step time, in seconds, or one ratio per run; the
// speeds are those at the end of the last run, and the counts are the worst of all runs.
struct Row {
    explicit Row(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<double> ours, theirs, ratio;
    double ourKmh = 0.0, theirKmh = 0.0;
    int ourLost = 0, theirLost = 0, ourStuck = 0, theirStuck = 0;
};

// The ratio shown is the median of the per-run ratios, so it need not equal the quotient of the
// two medians beside it. Below 1 means our step was the quicker.
void Print(const Row& r) {
    std::printf("%-44s %9.1f us %9.1f us %7.2fx   %5.1f %5.1f   %d/%d %d/%d\n", r.name.c_str(),
                Median(r.ours) * 1e6, Median(r.theirs) * 1e6, Median(r.ratio), r.ourKmh, r.theirKmh,
                r.ourLost, r.ourStuck, r.theirLost, r.theirStuck);
    // Flushed so that a finished row shows at once, even when the output is piped and the next row
    // takes long.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to the minimum, so "game" as the first
    // argument means one run. The half to run is read only from the third place.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int window = argc > 2 ? std::max(10, std::atoi(argv[2])) : 1500;
    const std::string only = argc > 3 ? argv[3] : "";  // "bare" or "game" for one half
    std::printf(
        "one 0.02 s step, ours against stock ray-cast vehicles, alternating, %d steps, median of %d runs\n",
        window, runs);
    std::printf("%-44s %12s %12s %8s   %11s   %s\n", "work", "ours", "stock", "ratio", "km/h o/s",
                "lost/stuck o s");

    Row bare("bare physics, 21 test cars");
    for (int run = 0; run < (only == "game" ? 0 : runs); ++run) {
        // Built anew inside the loop, so each run starts from the same poses and pays its warm-up
        // before the clock starts.
        BareSides sides;
        double ours = 0.0, theirs = 0.0;
        for (int i = 0; i < window; ++i) {
            const Clock::time_point t0 = Clock::now();
            sides.StepOurs();
            // One reading ends our stretch and starts theirs. Stepping in turn exposes both sides
            // to the same drift in machine speed.
            const Clock::time_point t1 = Clock::now();
            sides.StepTheirs();
            const Clock::time_point t2 = Clock::now();
            ours += Seconds(t0, t1);
            theirs += Seconds(t1, t2);
            sides.Watch();
        }
        bare.ours.push_back(ours / window);
        bare.theirs.push_back(theirs / window);
        // Both totals cover the same number of steps, so their quotient is already the ratio of
        // the mean steps.
        bare.ratio.push_back(ours / theirs);
        bare.ourKmh = sides.OurKmh();
        if (std::getenv("KESTOVA_BENCH_CARS")) {
            // Where our cars ended, to the micrometre: the same build drives the same every run.
            Vector3 sum(0.0f);
            for (const auto& c : sides.ourCars) sum += c->position();
            std::fprintf(stderr, "bare: our cars end at %.6f %.6f %.6f in sum\n", sum.x, sum.y, sum.z);
        }
        bare.theirKmh = sides.TheirKmh();
        bare.ourLost = std::max(bare.ourLost, sides.ourWatch.Lost());
        bare.theirLost = std::max(bare.theirLost, sides.theirWatch.Lost());
        bare.ourStuck = std::max(bare.ourStuck, sides.ourWatch.StuckNow());
        bare.theirStuck = std::max(bare.theirStuck, sides.theirWatch.StuckNow());
    }
    if (only != "game") Print(bare);

    for (int cars : {1, 6, 21}) {
        // Checked before any race is built, so a bare run never loads the track.
        if (only == "bare") break;
        Row row("full game step, " + std::to_string(cars) + " built car" + (cars > 1 ? "s" : "") + ", " +
                bench_race::Track());
        for (int run = 0; run < runs; ++run) {
            GameSides sides(cars);
            // Without a usable race there is nothing to compare, so the program ends with an error
            // code; rows already printed stand.
            if (!sides.race.ready()) return 1;
            // Printed once, from the first run with the full field, and to stderr so that the
            // table on stdout stays whole.
            if (run == 0 && cars == 21)
                std::fprintf(stderr, "stock world: %d static colliders and %d triggers from the scene\n",
                             sides.statics, sides.triggers);
            double ours = 0.0, theirs = 0.0;
            for (int i = 0; i < window; ++i) {
                ours += sides.StepOurs();
                theirs += sides.StepTheirs();
                sides.Watch();
            }
            row.ours.push_back(ours / window);
            row.theirs.push_back(theirs / window);
            row.ratio.push_back(ours / theirs);
            row.ourKmh = sides.race.MeanKmh();
            row.theirKmh = sides.TheirKmh();
            row.ourLost = std::max(row.ourLost, sides.ourWatch.Lost());
            row.theirLost = std::max(row.theirLost, sides.theirWatch.Lost());
            row.ourStuck = std::max(row.ourStuck, sides.ourWatch.StuckNow());
            row.theirStuck = std::max(row.theirStuck, sides.theirWatch.StuckNow());
            if (std::getenv("KESTOVA_BENCH_CARS")) sides.race.ListCars(stderr);
        }
        Print(row);
    }
    std::printf("lost: cars that had no wheel down for a second or more; stuck: still so at the end\n");
    return 0;
}
