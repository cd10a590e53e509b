/*
 * Wraps a Bullet dynamics world behind generation-checked ids for bodies and colliders. A body's
 * solid colliders become children of one compound shape built around the centre of mass, while
 * each trigger is a collision object of its own that is moved along with the body. Setters change
 * the record and, where shape, mass or layer is affected, go through RebuildBody. Step splits the
 * time into ticks, and each tick runs wheels and forces, Bullet's step, the sweep for fast bodies,
 * and then the comparison of contacts that yields the enter and exit events. Queries and wheel
 * casts share one filter and one way of mapping a hit back to its collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Stored as the user index of a Bullet object to tell what it stands for. The second user index
// then holds a body index for a body and a collider index for a trigger. Indices are used because
// the record vectors can move their elements when they grow.
constexpr int kKindBody = 1;
constexpr int kKindTrigger = 2;
// A new contact needs a point at most this far apart; a contact ends when no point is left this
// close. The gap keeps resting contacts from flickering in and out.
constexpr float kContactEnter = 0.01f;
constexpr float kContactExit = 0.02f;
constexpr float kTriggerEnter = 0.0f;
constexpr float kTriggerExit = 0.01f;
// Callers may pass an infinite distance; without this cap the end point of the ray would be
// infinite or NaN.
constexpr float kMaxQueryDistance = 1e5f;
constexpr float kContinuousOverlap = 0.01f;
constexpr float kDefaultSleepLinear = 0.05f;
constexpr float kDefaultSleepAngular = 0.05f;

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
// The two libraries order the parts differently: Bullet's constructor takes x, y, z, w and glm's
// takes w, x, y, z.
btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
// Bullet indexes a matrix by row first and glm by column first, hence the swapped subscripts.
glm::mat3 ToGlm(const btMatrix3x3& m) {
    glm::mat3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[col][row] = m[row][col];
    return r;
}

// Layers are bit positions in 32-bit masks, so a number outside 0 to 31 must be stopped before it
// reaches a shift.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

struct ColliderRec;

// One slot of the body table. Slots are reused, and the generation goes up with each reuse so that
// ids of an earlier body stop matching. While alive is set the record owns a rigid body, whose
// transform sits at the centre of mass and not at the object's origin; ObjectPose and PlaceBody
// convert between the two.
struct BodyRec {
    uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Static;
    void* owner = nullptr;
    int layer = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<uint32_t> colliders;
    std::vector<uint32_t> childToCollider;  // compound child index → collider index
    uint32_t layerUnion = 0;                // layers of the solid colliders, for quick query rejects
    bool hasSolid = false;
    float mass = 1.0f;
    Vector3 com{0.0f};         // wanted centre of mass, object frame
    Vector3 appliedCom{0.0f};  // the one the rigid body's transform is built on
    bool comExplicit = false;
    Vector3 inertia{1.0f};
    bool inertiaExplicit = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    float sleepLinear = kDefaultSleepLinear;
    float sleepAngular = kDefaultSleepAngular;
    bool enabled = true;
    bool inWorld = false;
    bool continuous = false;
    float ccdThreshold = 0.0f;  // motion per tick that starts a sweep; 0 = off
    // Pose from which ContinuousPass sweeps, saved by PreTick just before the solver runs.
    btTransform tickStart = btTransform::getIdentity();
    Vector3 force{0.0f};  // Force-mode sums for the next step
    Vector3 torque{0.0f};
    // Set by MovePose and consumed by the next Step; a teleport or a change of type cancels it.
    bool kinematicMove = false;
    Vector3 moveFromPos{0.0f}, moveToPos{0.0f};
    Quaternion moveFromRot{1, 0, 0, 0}, moveToRot{1, 0, 0, 0};
    Vector3 prevPosition{0.0f};
    Quaternion prevRotation{1, 0, 0, 0};
    btVector3 tickLinear{0, 0, 0};  // velocities entering the solver, for impact reports
    btVector3 tickAngular{0, 0, 0};
    std::vector<WheelCollider*> wheels;
};

// One slot of the collider table, reused by generation like a body slot. A solid collider lends
// its shape to the body's compound, a trigger lends it to its own collision object, so the shape
// must outlive both uses.
struct ColliderRec {
    uint32_t generation = 0;
    bool alive = false;
    uint32_t body = 0;
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<int> meshIndices;
    bool isTrigger = false;
    bool enabled = true;
    // -1 means the collider takes its body's layer, resolved by LayerOf at the time of use.
    int layer = -1;
    void* owner = nullptr;
    std::unique_ptr<btCollisionObject> trigger;
    bool triggerInWorld = false;
    float volume = 0.0f;
};

// A contact or overlap whose Enter event has been sent. It stays in the map until PostTick sends
// the matching Exit or ForgetPairs drops it without one.
struct PairState {
    bool trigger = false;
    uint32_t codeA = 0, codeB = 0;       // object codes, codeA < codeB
    int colliderA = -1, colliderB = -1;  // colliders of the first contact point, by side
    bool seen = false;
};

// What one tick found for a pair of objects. Several manifolds can belong to the same pair, so the
// nearest distance is taken over their points together.
struct Touch {
    float minDistance = std::numeric_limits<float>::max();
    std::vector<const btPersistentManifold*> manifolds;
};

}  // namespace

struct PhysicsWorld::Impl final : public WheelGround, public btOverlapFilterCallback {
    // The world keeps pointers to the configuration, dispatcher, broadphase and solver, so these
    // are declared before it and are destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Shape for a body without solid colliders, as Bullet needs one on a body in the world.
    // Pairing and queries skip such bodies by hasSolid, so nothing touches or hits this sphere.
    btSphereShape placeholder{0.01f};

    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    // Bit b of collides[a] says that layers a and b collide. IgnoreLayerCollision changes both
    // rows together, so the table stays symmetric and either order of lookup gives the same
    // answer.
    uint32_t collides[32];
    int subSteps = 1;
    Vector3 gravityValue{0.0f, -9.81f, 0.0f};

    // Ordered by key, so the events of a tick follow the object codes and not the order in which
    // the dispatcher lists its manifolds.
    std::map<uint64_t, PairState> pairs;
    std::vector<CollisionEvent> collisionEvents;
    std::vector<TriggerEvent> triggerEvents;

    Impl() {
        for (uint32_t& m : collides) m = kAllLayers;
        world.setGravity(ToBt(gravityValue));
        // With a callback set, Bullet's pair cache asks it in place of its own test of group and
        // mask bits, so ShouldPair decides which objects meet.
        world.getPairCache()->setOverlapFilterCallback(this);
        world.getSolverInfo().m_numIterations = 10;
        // Let the solver push resting stacks apart without adding energy.
        world.getSolverInfo().m_splitImpulse = true;
    }

    // The records are declared after the world and so are destroyed before it. Their objects have
    // to leave the world here, or it would be left holding pointers to freed bodies. Wheels are
    // owned elsewhere and lose their link to this world.
    ~Impl() override {
        for (ColliderRec& c : colliders)
            if (c.trigger && c.triggerInWorld) world.removeCollisionObject(c.trigger.get());
        for (BodyRec& b : bodies) {
            for (WheelCollider* w : b.wheels) DetachWheelSilently(*w);
            if (b.rb && b.inWorld) world.removeRigidBody(b.rb.get());
        }
    }

    static void DetachWheelSilently(WheelCollider& w);

    // ---- records ----
    BodyRec* Body(BodyId id) {
        // An id must match a live slot of the same generation: an id for slot 3, generation 1,
        // gives null once slot 3 was reused as generation 2. The pointer holds only until the body
        // vector next grows in CreateBody.
        if (!id || id.index >= bodies.size()) return nullptr;
        BodyRec& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const BodyRec* Body(BodyId id) const { return const_cast<Impl*>(this)->Body(id); }
    ColliderRec* Collider(ColliderId id) {
        // Same rule as for bodies; the pointer holds until AddCollider next grows the collider
        // vector.
        if (!id || id.index >= colliders.size()) return nullptr;
        ColliderRec& c = colliders[id.index];
        return c.alive && c.generation == id.generation ? &c : nullptr;
    }
    const ColliderRec* Collider(ColliderId id) const { return const_cast<Impl*>(this)->Collider(id); }
    BodyId IdOf(uint32_t index) const { return BodyId{index, bodies[index].generation}; }
    ColliderId ColliderIdOf(uint32_t index) const { return ColliderId{index, colliders[index].generation}; }

    int LayerOf(const ColliderRec& c) const { return c.layer >= 0 ? c.layer : bodies[c.body].layer; }
    bool LayersCollide(int a, int b) const { return (collides[a] >> b) & 1u; }

    // ---- poses ----
    void ObjectPose(const BodyRec& b, Vector3& p, Quaternion& q) const {
        const btTransform& t = b.rb->getWorldTransform();
        // Undoes the shift to the centre of mass. With appliedCom (0, 1, 0), no rotation and the
        // rigid body at (0, 3, 0), the object's origin is (0, 2, 0).
        q = ToGlm(t.getRotation());
        p = ToGlm(t.getOrigin()) - q * b.appliedCom;
    }
    btTransform ObjectTransform(const BodyRec& b) const {
        Vector3 p;
        Quaternion q;
        ObjectPose(b, p, q);
        return MakeTransform(p, q);
    }
    // Inverse of ObjectPose and the way to teleport a body. The world inertia depends on the
    // rotation, so it is refreshed at once, and the triggers have to follow because Bullet knows
    // nothing of their tie to the body.
    void PlaceBody(BodyRec& b, const Vector3& p, const Quaternion& q) {
        const btTransform t = MakeTransform(p + q * b.appliedCom, q);
        b.rb->setWorldTransform(t);
        // Bullet derives the velocity of a kinematic body from the gap between its two transforms.
        // Moving both keeps a teleport from looking like a very fast motion.
        b.rb->setInterpolationWorldTransform(t);
        b.rb->updateInertiaTensor();
        // Outside the world an object has no broadphase proxy, so there is no box to update.
        if (b.inWorld) world.updateSingleAabb(b.rb.get());
        SyncTriggers(b);
    }
    // Collider frame relative to the object's origin, not to the centre of mass. The rotation is
    // normalised because the shape comes from callers and a transform needs a unit quaternion.
    btTransform ColliderLocal(const ColliderRec& c) const {
        return MakeTransform(c.shape.center, glm::normalize(c.shape.rotation));
    }
    // Triggers are placed from the object pose, so a shift of the centre of mass leaves them where
    // they are.
    void SyncTriggers(BodyRec& b) {
        if (b.colliders.empty()) return;
        const btTransform object = ObjectTransform(b);
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (!c.trigger) continue;
            c.trigger->setWorldTransform(object * ColliderLocal(c));
            if (c.triggerInWorld) world.updateSingleAabb(c.trigger.get());
        }
    }

    // ---- shapes ----
    void BuildShape(ColliderRec& c) {
        // The shape goes before the mesh interface and indices it reads from. If no new shape can
        // be built the pointer stays null, and the rest of the code leaves such a collider out.
        c.btShape.reset();
        c.meshInterface.reset();
        c.meshIndices.clear();
        const ColliderShape& s = c.shape;
        const BodyRec& b = bodies[c.body];
        switch (s.type) {
            case ShapeType::Box: {
                // Negative sizes are mirrored to positive and flat boxes get a minimal thickness,
                // so no half size, and with it no volume, is zero.
                const Vector3 half = glm::max(glm::abs(s.size) * 0.5f, Vector3(1e-4f));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // The margin is taken out of the box's inner core, so it must stay below the
                // thinnest half size. A half size of 0.02 gets 0.01, while 1 keeps the 0.04 limit.
                box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
                c.volume = 8.0f * half.x * half.y * half.z;
                c.btShape = std::move(box);
                break;
            }
            case ShapeType::Sphere: {
                const float r = std::max(std::fabs(s.radius), 1e-4f);
                c.btShape = std::make_unique<btSphereShape>(r);
                c.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
                break;
            }
            case ShapeType::Capsule: {
                const float r = std::max(std::fabs(s.radius), 1e-4f);
                // The height counts the round caps, while Bullet wants the straight part alone:
                // height 2 with radius 0.5 leaves 1. A height below the diameter gives 0, which is
                // a sphere.
                const float cyl = std::max(std::fabs(s.height) - 2.0f * r, 0.0f);
                // Direction 0 lies along x and 2 along z; other values stand upright along y.
                if (s.direction == 0)
                    c.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
                else if (s.direction == 2)
                    c.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
                else
                    c.btShape = std::make_unique<btCapsuleShape>(r, cyl);
                c.volume = std::numbers::pi_v<float> * r * r * cyl +
                           4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
                break;
            }
            case ShapeType::Mesh: {
                if (!s.mesh || s.mesh->indices.size() < 3 || s.mesh->vertices.empty()) {
                    Log::Warning("MeshCollider has no triangles");
                    break;
                }
                const TriangleMesh& m = *s.mesh;
                Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
                for (const Vector3& v : m.vertices) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                const Vector3 ext = hi - lo;
                // The volume of the bounding box stands in for that of the mesh, as it serves only
                // to weigh colliders against each other. A flat 2 by 0 by 2 mesh gets the small
                // floor in place of zero.
                c.volume = std::max(ext.x * ext.y * ext.z, 1e-6f);
                if (b.type == BodyType::Dynamic) {
                    // Moving bodies cannot carry a concave mesh: use its convex hull.
                    auto hull = std::make_unique<btConvexHullShape>(&m.vertices[0].x, int(m.vertices.size()),
                                                                    int(sizeof(Vector3)));
                    hull->setMargin(0.01f);
                    c.btShape = std::move(hull);
                    break;
                }
                // Indices left over after the last full triangle are dropped: 11 indices make 3
                // triangles.
                const size_t triangles = m.indices.size() / 3;
                c.meshIndices.reserve(triangles * 3);
                for (size_t i = 0; i < triangles * 3; ++i) {
                    const uint32_t index = m.indices[i];
                    // An index past the last vertex becomes 0, so Bullet never reads outside the
                    // vertex array and the triangle count stays as it was.
                    c.meshIndices.push_back(index < m.vertices.size() ? int(index) : 0);
                }
                // The interface stores pointers and copies nothing. The index vector must not be
                // resized, and the mesh held by the collider's shape must stay alive, for as long
                // as this shape is in use.
                c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    int(triangles), c.meshIndices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
                    const_cast<float*>(&m.vertices[0].x), int(sizeof(Vector3)));
                c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
                break;
            }
        }
        if (c.btShape) c.btShape->setUserIndex(int(&c - colliders.data()));
    }

    // Mean of the collider centres weighted by volume, in the object frame: volume 1 at x 0 and
    // volume 3 at x 4 give x 3. Triggers, disabled colliders and those without a shape carry no
    // weight; with nothing left the object's origin is used.
    Vector3 AutoCenterOfMass(const BodyRec& b) const {
        Vector3 sum(0.0f);
        float volume = 0.0f;
        for (uint32_t ci : b.colliders) {
            const ColliderRec& c = colliders[ci];
            if (c.isTrigger || !c.enabled || !c.btShape) continue;
            sum += c.shape.center * c.volume;
            volume += c.volume;
        }
        return volume > 0.0f ? sum / volume : Vector3(0.0f);
    }

    // Sums the inertia of the solid colliders about b.com, which must therefore be settled before
    // this is called. RebuildBody keeps to that order.
    Vector3 AutoInertia(const BodyRec& b) const {
        float volume = 0.0f;
        for (uint32_t ci : b.colliders) {
            const ColliderRec& c = colliders[ci];
            if (!c.isTrigger && c.enabled && c.btShape) volume += c.volume;
        }
        // Two fifths of the mass times the radius squared, with radius 0.5: mass 10 gives 1 on
        // each axis. It keeps a body that has no colliders yet able to rotate.
        if (volume <= 0.0f) return Vector3(b.mass * 0.4f * 0.25f);  // a small sphere's
        glm::mat3 tensor(0.0f);
        for (uint32_t ci : b.colliders) {
            const ColliderRec& c = colliders[ci];
            if (c.isTrigger || !c.enabled || !c.btShape) continue;
            // The body's mass is shared out by volume: mass 10 over volumes 1 and 3 gives 2.5 and
            // 7.5.
            const float m = b.mass * c.volume / volume;
            btVector3 local(0, 0, 0);
            // A concave shape has no inertia of its own in Bullet, so the solid box formula is
            // applied to its bounding box: a box of 2 by 1 by 1 has m * 2 / 12 about x.
            if (c.btShape->isConcave()) {
                btVector3 lo, hi;
                c.btShape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                local = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                                  e.x() * e.x() + e.y() * e.y()) *
                        (m / 12.0f);
            } else {
                c.btShape->calculateLocalInertia(m, local);
            }
            const glm::mat3 r = glm::mat3_cast(glm::normalize(c.shape.rotation));
            glm::mat3 diag(0.0f);
            diag[0][0] = local.x();
            diag[1][1] = local.y();
            diag[2][2] = local.z();
            // Turns the collider's own inertia from its axes to those of the body.
            tensor += r * diag * glm::transpose(r);
            // Parallel axis theorem: a mass 2 placed 3 along x from the centre of mass adds 18
            // about y and z and nothing about x.
            const Vector3 d = c.shape.center - b.com;
            tensor += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        // Bullet takes the inertia as three values along the body's axes, so the diagonal is what
        // is passed on. The floor keeps each value invertible.
        return glm::max(Vector3(tensor[0][0], tensor[1][1], tensor[2][2]), Vector3(1e-6f));
    }

    // Rebuilds the compound, mass properties and world membership of a body after any change to
    // its colliders, centre of mass, mass or type. The object pose stays where it is.
    void RebuildBody(BodyRec& b) {
        // The pose must be read while appliedCom still matches the rigid body's transform. Read
        // after the change below, the same transform would stand for a different object position
        // and the object would jump.
        Vector3 pos;
        Quaternion rot;
        ObjectPose(b, pos, rot);
        const bool wasInWorld = b.inWorld;
        // The shapes are about to be replaced, so the body and its triggers leave the world first,
        // and the broadphase and contact caches let go of them.
        if (wasInWorld) RemoveFromWorld(b);

        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            // A mesh has two forms, a convex hull on dynamic bodies and the triangles themselves
            // on the others. Its shape is built anew when the body's type calls for the other
            // form.
            const bool wantHull = c.shape.type == ShapeType::Mesh && b.type == BodyType::Dynamic;
            const bool hasHull = c.btShape && c.btShape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
            if (c.shape.type == ShapeType::Mesh && wantHull != hasHull) BuildShape(c);
        }
        if (!b.comExplicit) b.com = AutoCenterOfMass(b);
        // From here on the wanted and the applied centre of mass agree, and PlaceBody below moves
        // the rigid body to suit.
        b.appliedCom = b.com;

        b.compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
        b.childToCollider.clear();
        b.layerUnion = 0;
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.isTrigger || !c.enabled || !c.btShape) continue;
            btTransform local = ColliderLocal(c);
            // Children are placed relative to the centre of mass, where Bullet has the origin of a
            // body. A collider at (0, 1, 0) with the centre of mass at (0, 0.25, 0) becomes a
            // child at (0, 0.75, 0).
            local.setOrigin(local.getOrigin() - ToBt(b.com));
            b.compound->addChildShape(local, c.btShape.get());
            // Filled in step with the compound: entry i belongs to child i, which is how hits and
            // contacts are traced back. Skipped colliders make these positions differ from those
            // in b.colliders.
            b.childToCollider.push_back(ci);
            b.layerUnion |= 1u << LayerOf(c);
        }
        b.hasSolid = !b.childToCollider.empty();
        b.rb->setCollisionShape(b.hasSolid ? static_cast<btCollisionShape*>(b.compound.get()) : &placeholder);

        int flags = b.rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            // An inertia set by the caller survives a change of mass or colliders; otherwise it is
            // worked out again here.
            if (!b.inertiaExplicit) b.inertia = AutoInertia(b);
            b.rb->setMassProps(std::max(b.mass, 1e-6f), ToBt(b.inertia));
        } else {
            b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
            flags |= b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                : btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        // setMassProps marks a body of zero mass as static by itself. Writing the flags after it
        // keeps a kinematic body from carrying that mark as well.
        b.rb->setCollisionFlags(flags);
        // Bullet scales velocity by (1 - damping) to the power of the time, so this form gives
        // exp(-drag * time). Drag 1 becomes a damping of about 0.632 and leaves about 0.368 of the
        // speed after one second, however the time is cut into ticks.
        b.rb->setDamping(1.0f - std::exp(-std::max(b.drag, 0.0f)),
                         1.0f - std::exp(-std::max(b.angularDrag, 0.0f)));
        b.rb->setSleepingThresholds(b.sleepLinear, b.sleepAngular);
        ApplyGravity(b);
        // Kinematic bodies are kept from falling asleep. That state resists the ordinary setter,
        // so a body that stops being kinematic has to be forced back to the normal one or it would
        // never sleep.
        if (b.type == BodyType::Kinematic) {
            b.rb->forceActivationState(DISABLE_DEACTIVATION);
        } else if (b.rb->getActivationState() == DISABLE_DEACTIVATION) {
            b.rb->forceActivationState(ACTIVE_TAG);
        }
        UpdateContinuous(b);
        PlaceBody(b, pos, rot);

        // The body is out of the world at this point, so this just creates, updates or drops the
        // trigger objects. AddToWorld then inserts them together with the body.
        for (uint32_t ci : b.colliders) UpdateTriggerObject(colliders[ci]);
        if (wasInWorld || b.enabled) AddToWorld(b);
        // Re-adding drops the cached contacts; a sleeping body would not find them again.
        if (b.type == BodyType::Dynamic && b.inWorld) b.rb->activate(true);
    }

    // Bullet sweeps only convex bodies, and ours are compounds (that is how the centre of mass
    // moves), so fast bodies get our own sweep after each tick (ContinuousPass). It starts once a
    // tick moves the body further than half its thinnest child.
    void UpdateContinuous(BodyRec& b) {
        // A threshold of zero turns Bullet's own sweep off, so that it cannot interfere with ours.
        b.rb->setCcdMotionThreshold(0.0f);
        b.ccdThreshold = 0.0f;
        if (!b.continuous || !b.hasSolid || b.type != BodyType::Dynamic) return;
        float thinnest = std::numeric_limits<float>::max();
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            btVector3 lo, hi;
            b.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            thinnest = std::min({thinnest, half.x(), half.y(), half.z()});
        }
        // A sphere of radius 0.5 starts sweeping at 0.25 of movement per tick, a plate 0.2 thick
        // at 0.05. The floor stops very thin bodies from being swept at almost no motion.
        b.ccdThreshold = std::max(0.5f * thinnest, 0.005f);
    }

    // Keeps the nearest hit that opposes the motion. It meets the same bodies as the simulation,
    // since it asks ShouldPair, and it leaves out triggers, which must not stop anything.
    struct ContinuousCallback : public btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        const btCollisionObject* self = nullptr;
        btVector3 motion;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self || o->getUserIndex() != kKindBody) return false;
            return impl->ShouldPair(self, o);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            // Only what the body runs into; sliding along or moving away is the solver's business.
            if (n.dot(motion) >= -1e-4f * motion.length()) return m_closestHitFraction;
            // A smaller fraction narrows the rest of the sweep to nearer hits; returning the old
            // one, as above, ignores a hit.
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };

    // Runs between the solver step and PostTick. It compares the pose saved in PreTick with the
    // one Bullet arrived at and pulls a body back if something lay in between. Sleeping bodies are
    // skipped.
    void ContinuousPass() {
        for (BodyRec& b : bodies) {
            if (!b.alive || !b.inWorld || b.ccdThreshold <= 0.0f || !b.rb->isActive()) continue;
            const btTransform start = b.tickStart;
            const btTransform end = b.rb->getWorldTransform();
            const btVector3 motion = end.getOrigin() - start.getOrigin();
            // Only the distance covered by the centre of mass counts; a body spinning on the spot
            // is not swept. Both sides are squared to avoid a root.
            if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) continue;
            float first = 1.0f;
            // Bullet sweeps one convex shape at a time, so the children go one after another. Each
            // starts from the nearest fraction so far and can only bring it down.
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                const btCollisionShape* shape = b.compound->getChildShape(i);
                if (!shape->isConvex()) continue;
                ContinuousCallback cb;
                cb.impl = this;
                cb.self = b.rb.get();
                cb.motion = motion;
                cb.m_closestHitFraction = first;
                const btTransform& local = b.compound->getChildTransform(i);
                world.convexSweepTest(static_cast<const btConvexShape*>(shape), start * local, end * local,
                                      cb);
                first = std::min(first, float(cb.m_closestHitFraction));
            }
            if (first >= 1.0f) continue;
            // Back to the moment of impact and a centimetre on: the next tick finds the body just
            // inside the obstacle, an ordinary contact whose speed the solver takes off. (Stopping
            // short would leave a gap some detectors never report, and the body would hang there
            // at full speed.)
            const float f = std::min(first + kContinuousOverlap / motion.length(), 1.0f);
            // f is a share of the whole motion: a hit at 0.25 of a 2 m motion gives 0.25 + 0.01 /
            // 2 = 0.255, or 0.51 m from the start. The velocity stays as it was, so that the
            // solver can take it off on the next tick.
            btTransform at;
            at.setOrigin(start.getOrigin().lerp(end.getOrigin(), f));
            at.setRotation(start.getRotation().slerp(end.getRotation(), f));
            b.rb->setWorldTransform(at);
            b.rb->setInterpolationWorldTransform(at);
            b.rb->updateInertiaTensor();
            world.updateSingleAabb(b.rb.get());
            SyncTriggers(b);
        }
    }

    // A body without gravity keeps its own zero gravity when the world re-adds it.
    void ApplyGravity(BodyRec& b) {
        int flags = b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!b.useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
        b.rb->setFlags(flags);
        // Bullet keeps gravity on a body as a force that already includes the mass, so this has to
        // run again after the mass has changed, as RebuildBody does.
        b.rb->setGravity(b.useGravity ? ToBt(gravityValue) : btVector3(0, 0, 0));
    }

    // Brings the trigger's collision object in line with the collider: created when wanted,
    // removed when the collider is solid, disabled or without a shape. An existing object is taken
    // out and put back, because its proxy fixes the layer bits at insertion.
    void UpdateTriggerObject(ColliderRec& c) {
        BodyRec& b = bodies[c.body];
        const bool want = c.isTrigger && c.enabled && c.btShape;
        if (!want) {
            if (c.trigger && c.triggerInWorld) world.removeCollisionObject(c.trigger.get());
            c.triggerInWorld = false;
            c.trigger.reset();
            return;
        }
        if (c.trigger && c.triggerInWorld) world.removeCollisionObject(c.trigger.get());
        c.triggerInWorld = false;
        if (!c.trigger) c.trigger = std::make_unique<btCollisionObject>();
        c.trigger->setCollisionShape(c.btShape.get());
        c.trigger->setUserIndex(kKindTrigger);
        // For a trigger this is the collider's index, where a body stores its own; the kind above
        // tells which table to look in.
        c.trigger->setUserIndex2(int(&c - colliders.data()));
        // Contacts are still detected, which PostTick needs, but the solver does not push anything
        // apart.
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT;
        c.trigger->setCollisionFlags(flags);
        // Bullet skips pairs in which both objects are asleep. An awake trigger keeps its overlap
        // with a sleeping body up to date.
        c.trigger->forceActivationState(DISABLE_DEACTIVATION);
        c.trigger->setWorldTransform(ObjectTransform(b) * ColliderLocal(c));
        if (b.inWorld) {
            const int layer = LayerOf(c);
            world.addCollisionObject(c.trigger.get(), int(1u << layer), int(collides[layer]));
            c.triggerInWorld = true;
        }
    }

    // Does nothing for a body that is disabled or already inside, so callers need not check first.
    // The body goes in under its own layer, each trigger under the layer of its collider.
    void AddToWorld(BodyRec& b) {
        if (b.inWorld || !b.enabled) return;
        world.addRigidBody(b.rb.get(), int(1u << b.layer), int(collides[b.layer]));
        b.inWorld = true;
        if (b.type == BodyType::Kinematic) b.rb->forceActivationState(DISABLE_DEACTIVATION);
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.trigger && !c.triggerInWorld) {
                const int layer = LayerOf(c);
                world.addCollisionObject(c.trigger.get(), int(1u << layer), int(collides[layer]));
                c.triggerInWorld = true;
            }
        }
    }

    // Leaves the pairs map alone. When a body is taken out and put straight back, the next
    // PostTick finds its contacts again and sends no Exit and Enter. Callers that mean to end the
    // contacts call ForgetBodyPairs as well.
    void RemoveFromWorld(BodyRec& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.rb.get());
        b.inWorld = false;
        for (uint32_t ci : b.colliders) {
            ColliderRec& c = colliders[ci];
            if (c.trigger && c.triggerInWorld) {
                world.removeCollisionObject(c.trigger.get());
                c.triggerInWorld = false;
            }
        }
    }

    // ---- pairing ----
    static uint32_t BodyCode(uint32_t index) { return index * 2u; }
    // Bodies get even codes and triggers odd ones, so body 3 is 6 and trigger 3 is 7. Half the
    // code is the index and the low bit is the kind, which lets both share one map.
    static uint32_t TriggerCode(uint32_t index) { return index * 2u + 1u; }
    // The smaller code goes into the high half, so 7 with 6 and 6 with 7 give the same key
    // whichever way round Bullet reports the objects.
    static uint64_t PairKey(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (uint64_t(a) << 32) | b;
    }
    bool CodeOf(const btCollisionObject* o, uint32_t& code) const {
        if (o->getUserIndex() == kKindBody) {
            code = BodyCode(uint32_t(o->getUserIndex2()));
            return true;
        }
        if (o->getUserIndex() == kKindTrigger) {
            code = TriggerCode(uint32_t(o->getUserIndex2()));
            return true;
        }
        return false;
    }

    // Decides whether two objects may meet at all, for the broadphase and for the sweep of fast
    // bodies alike. Being symmetric, it does not depend on which object comes first.
    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
        const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if (k0 == kKindTrigger && k1 == kKindTrigger) return false;
        if (k0 == kKindTrigger || k1 == kKindTrigger) {
            const ColliderRec& t = colliders[(k0 == kKindTrigger ? o0 : o1)->getUserIndex2()];
            const uint32_t other = uint32_t((k0 == kKindTrigger ? o1 : o0)->getUserIndex2());
            const BodyRec& b = bodies[other];
            // A trigger ignores the body it belongs to, and a body with nothing solid cannot enter
            // it.
            if (t.body == other || !b.hasSolid) return false;
            if (bodies[t.body].type == BodyType::Static && b.type == BodyType::Static) return false;
            // The trigger counts by its collider's layer, but the body by its own layer, even if
            // its colliders have others.
            return LayersCollide(LayerOf(t), b.layer);
        }
        if (k0 != kKindBody || k1 != kKindBody) return false;
        const BodyRec& a = bodies[o0->getUserIndex2()];
        const BodyRec& b = bodies[o1->getUserIndex2()];
        // At least one side must be dynamic, as the solver could move neither of two static or
        // kinematic bodies. Kinematic bodies can still enter triggers, which are handled above.
        if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
        if (!a.hasSolid || !b.hasSolid) return false;
        return LayersCollide(a.layer, b.layer);
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

    // Contacts and overlaps held by an object end silently when it leaves.
    void ForgetPairs(uint32_t code) {
        // Walks the whole map, because a code can stand in either half of a key. No Exit event is
        // sent for what is erased.
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.codeA == code || it->second.codeB == code)
                it = pairs.erase(it);
            else
                ++it;
        }
    }
    // Covers the solid contacts under the body's code and the overlaps of each of its triggers. It
    // has to run while b.colliders still lists them.
    void ForgetBodyPairs(const BodyRec& b) {
        ForgetPairs(BodyCode(uint32_t(&b - bodies.data())));
        for (uint32_t ci : b.colliders) ForgetPairs(TriggerCode(ci));
    }

    // The broadphase asks the filter when a pair forms and keeps the pair afterwards. Taking the
    // objects out and back in makes it ask again under the changed layer rules, and dynamic bodies
    // are woken to look for their contacts anew.
    void RefreshAllProxies() {
        for (BodyRec& b : bodies) {
            if (!b.alive || !b.inWorld) continue;
            RemoveFromWorld(b);
            AddToWorld(b);
            if (b.type == BodyType::Dynamic) b.rb->activate(true);
        }
    }

    // ---- child lookup ----
    int ColliderOfChild(const BodyRec& b, int childIndex) const {
        // Turns a child index of the compound into a collider index, or -1 if the body has nothing
        // solid. With a single child the index is ignored, and one that is out of range falls back
        // to the first child.
        if (b.childToCollider.empty()) return -1;
        if (b.childToCollider.size() == 1) return int(b.childToCollider[0]);
        if (childIndex >= 0 && size_t(childIndex) < b.childToCollider.size())
            return int(b.childToCollider[childIndex]);
        return int(b.childToCollider[0]);
    }
    // The collider behind a query hit on an object.
    int ColliderOfHit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        // A trigger has one collider, named by the object itself. For a compound Bullet reports a
        // child hit with shape part -1 and the child's index in the triangle field, which is what
        // the test below looks for.
        if (o->getUserIndex() == kKindTrigger) return o->getUserIndex2();
        const BodyRec& b = bodies[o->getUserIndex2()];
        if (b.childToCollider.size() > 1 && info && info->m_shapePart == -1)
            return ColliderOfChild(b, info->m_triangleIndex);
        if (b.childToCollider.size() > 1) {
            // A hit on a mesh child reports the triangle, not the child: take the first mesh.
            for (uint32_t ci : b.childToCollider)
                if (colliders[ci].shape.type == ShapeType::Mesh) return int(ci);
        }
        return ColliderOfChild(b, -1);
    }

    // Fills in who was hit; point, normal and distance come from the callers. Without a known
    // collider the layer reported is that of the body.
    void FillHit(RaycastHit& hit, const btCollisionObject* o, int collider) const {
        const uint32_t bodyIndex = o->getUserIndex() == kKindTrigger ? colliders[o->getUserIndex2()].body
                                                                     : uint32_t(o->getUserIndex2());
        hit.bodyId = IdOf(bodyIndex);
        hit.bodyOwner = bodies[bodyIndex].owner;
        if (collider >= 0) {
            hit.colliderId = ColliderIdOf(uint32_t(collider));
            hit.colliderOwner = colliders[collider].owner;
            hit.layer = LayerOf(colliders[collider]);
        } else {
            hit.colliderId = {};
            hit.colliderOwner = nullptr;
            hit.layer = bodies[bodyIndex].layer;
        }
    }

    // Query filtering shared by rays and sweeps.
    struct QueryFilter {
        // Works in two stages. ObjectPasses drops whole objects before any geometry is tested, and
        // ColliderPasses checks the collider that was hit. With colliders on layers 0 and 5 and a
        // mask for 5 alone, the body passes the first stage and a hit on the layer 0 collider
        // fails the second.
        const Impl* impl = nullptr;
        uint32_t mask = kAllLayers;
        bool hitTriggers = true;
        int excludeBody = -1;  // wheel casts skip their own car
        bool ObjectPasses(const btCollisionObject* o) const {
            if (o->getUserIndex() == kKindTrigger) {
                if (!hitTriggers) return false;
                const ColliderRec& c = impl->colliders[o->getUserIndex2()];
                if (int(c.body) == excludeBody) return false;
                return (mask >> impl->LayerOf(c)) & 1u;
            }
            if (o->getUserIndex() != kKindBody) return false;
            const BodyRec& b = impl->bodies[o->getUserIndex2()];
            if (o->getUserIndex2() == excludeBody || !b.hasSolid) return false;
            return (b.layerUnion & mask) != 0;
        }
        bool ColliderPasses(int collider) const {
            // A hit that could not be traced to a collider is let through, since the object it
            // lies on has already passed.
            return collider < 0 || ((mask >> impl->LayerOf(impl->colliders[collider])) & 1u);
        }
    };

    struct RayCallback : public btCollisionWorld::RayResultCallback {
        QueryFilter filter;
        btVector3 from, to;
        // When set, hits are collected and the closest fraction is left at its start value, so
        // Bullet does not cut the ray short at the first one.
        bool all = false;
        std::vector<RaycastHit> hits;
        RaycastHit closest;
        float length = 0.0f;
        // Boxes never reach Bullet's ray test: they are answered here, exactly (see ExactBoxRay).
        // A compound with other shapes besides goes to Bullet as well; a box child it reports
        // again is the same hit, and only the nearest per collider is kept.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!filter.ObjectPasses(o)) return false;
            auto* self = const_cast<RayCallback*>(this);  // results are gathered during the walk
            const btCollisionShape* shape = o->getCollisionShape();
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                // A bare box is a trigger's shape; the solid shapes of a body arrive as a compound
                // below.
                self->TryBox(o, o->getWorldTransform(), static_cast<const btBoxShape*>(shape), nullptr);
                return false;
            }
            if (!shape->isCompound()) return true;
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool others = false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                    others = true;
                    continue;
                }
                // Laid out as Bullet reports a compound child, so that ColliderOfHit handles this
                // hit like one of Bullet's.
                btCollisionWorld::LocalShapeInfo info;
                info.m_shapePart = -1;
                info.m_triangleIndex = i;
                self->TryBox(o, o->getWorldTransform() * compound->getChildTransform(i),
                             static_cast<const btBoxShape*>(child), &info);
            }
            // With nothing but boxes the answer is complete and Bullet is kept away from this
            // object.
            return others;
        }
        void TryBox(const btCollisionObject* o, const btTransform& frame, const btBoxShape* box,
                    btCollisionWorld::LocalShapeInfo* info) {
            btScalar fraction;
            btVector3 normal;
            if (!ExactBoxRay(from, to, frame, box->getHalfExtentsWithMargin(), fraction, normal)) return;
            // In nearest mode a box no closer than the best hit so far is dropped here, as Bullet
            // does for its own hits.
            if (!all && fraction >= m_closestHitFraction) return;
            btCollisionWorld::LocalRayResult r(o, info, normal, fraction);
            Add(r, true);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // A false result means the exact ray misses the box that Bullet reported, so the hit
            // is ignored by returning the fraction unchanged.
            if (!RefineOnBox(from, to, r, normalInWorldSpace)) return m_closestHitFraction;
            return Add(r, normalInWorldSpace);
        }
        // Shared end of both routes, the exact box test and Bullet's own. The layer check comes
        // before anything is stored, so a filtered collider does not hide one behind it.
        btScalar Add(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
            const int collider = filter.impl->ColliderOfHit(r.m_collisionObject, r.m_localShapeInfo);
            if (!filter.ColliderPasses(collider)) return m_closestHitFraction;
            RaycastHit hit;
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A zero normal cannot be normalised and is passed on as it is, which avoids a
            // division by zero.
            hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
            hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
            hit.distance = r.m_hitFraction * length;
            filter.impl->FillHit(hit, r.m_collisionObject, collider);
            if (all) {
                hits.push_back(hit);
                return m_closestHitFraction;
            }
            closest = hit;
            // hasHit, which Ray asks afterwards, looks at this pointer, so it must be set along
            // with the closest hit.
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };

    // Bullet's ray test against convex shapes (an iterative convex cast) lands centimetres off
    // the face of a large box, and misses short rays onto it now and then (on a box a few
    // kilometres across, most of them), so a wheel standing on a big box collider read a ground
    // that jumped about under it or vanished. Boxes are answered exactly instead: the ray against
    // the box's slabs in its own frame. False when the ray misses the box or starts inside it.
    static bool ExactBoxRay(const btVector3& from, const btVector3& to, const btTransform& frame,
                            const btVector3& half, btScalar& fraction, btVector3& normalWorld) {
        // Works with fractions of the segment, 0 at from and 1 at to. From (0, 5, 0) to (0, -5, 0)
        // against a unit half size, the y slab gives 0.6 and 0.4, swapped to enter at 0.4 and
        // leave at 0.6: the hit is at y 1 with the normal up.
        const btTransform toLocal = frame.inverse();
        const btVector3 a = toLocal * from;
        const btVector3 d = toLocal * to - a;
        btScalar enter = 0.0f, leave = 1.0f;
        int axis = -1;
        btScalar sign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to the slab never crosses its faces, so it either lies between them
            // for its whole length or misses.
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -half[i] || a[i] > half[i]) return false;
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i];
            btScalar t1 = (half[i] - a[i]) / d[i];
            // The low face points in the negative direction. If the ray comes from the high side
            // the times swap, and so does the sign of the face it enters by.
            btScalar faceSign = -1.0f;
            if (t0 > t1) {
                std::swap(t0, t1);
                faceSign = 1.0f;
            }
            // Among the three slabs the one entered last is where the ray gets into the box, so
            // its axis gives the normal.
            if (t0 > enter) {
                enter = t0;
                axis = i;
                sign = faceSign;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        // enter starts at 0 and must be exceeded, so an origin inside the box, or exactly on the
        // face being entered, leaves no axis chosen.
        if (axis < 0) return false;  // starts inside
        btVector3 normal(0.0f, 0.0f, 0.0f);
        normal[axis] = sign;
        fraction = enter;
        normalWorld = frame.getBasis() * normal;
        return true;
    }

    // A hit Bullet found on a box inside a compound that also holds other shapes: put exactly
    // where the ray meets the box. False when the exact test misses it.
    static bool RefineOnBox(const btVector3& from, const btVector3& to, btCollisionWorld::LocalRayResult& r,
                            bool& normalInWorldSpace) {
        // Returns true without touching the hit when it is not on a box or the child cannot be
        // told; Bullet's result then stands.
        const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
        btTransform frame = r.m_collisionObject->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                                  ? r.m_localShapeInfo->m_triangleIndex
                                  : (compound->getNumChildShapes() == 1 ? 0 : -1);
            if (child < 0 || child >= compound->getNumChildShapes()) return true;
            frame = frame * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar fraction;
        btVector3 normal;
        if (!ExactBoxRay(from, to, frame, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                         fraction, normal))
            return false;
        r.m_hitFraction = fraction;
        r.m_hitNormalLocal = normal;
        // The exact normal is already in world space. The flag is passed by reference so that Add
        // does not rotate it a second time.
        normalInWorldSpace = true;
        return true;
    }

    // Counterpart of RayCallback for moving spheres, with the same two-stage filter. There is no
    // exact box route here, so Bullet's results are used as they come.
    struct SweepCallback : public btCollisionWorld::ConvexResultCallback {
        QueryFilter filter;
        bool all = false;
        bool found = false;
        std::vector<RaycastHit> hits;
        RaycastHit closest;
        float length = 0.0f;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int collider = filter.impl->ColliderOfHit(r.m_hitCollisionObject, r.m_localShapeInfo);
            if (!filter.ColliderPasses(collider)) return m_closestHitFraction;
            RaycastHit hit;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
            hit.point = ToGlm(r.m_hitPointLocal);
            // How far the sphere's centre travels before it touches, not the distance from the
            // origin to hit.point.
            hit.distance = r.m_hitFraction * length;
            filter.impl->FillHit(hit, r.m_hitCollisionObject, collider);
            if (all) {
                hits.push_back(hit);
                return m_closestHitFraction;
            }
            closest = hit;
            found = true;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };

    // An explicit choice in the call wins; the world's setting counts only for UseGlobal.
    bool HitTriggers(QueryTriggerInteraction q, bool global) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
    }

    // Returns one hit per collider, nearest first. Hits on A at 2 and 5 and on B at 3 come back as
    // A 2, B 3, since after sorting the first one seen for a collider is its nearest.
    static std::vector<RaycastHit> NearestPerCollider(std::vector<RaycastHit> hits) {
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        std::vector<RaycastHit> out;
        for (const RaycastHit& h : hits) {
            const bool dup = std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) {
                return o.colliderId == h.colliderId && o.bodyId == h.bodyId;
            });
            if (!dup) out.push_back(h);
        }
        return out;
    }

    bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
             bool all, RaycastHit* closest, std::vector<RaycastHit>* hits) const {
        const float len = glm::length(direction);
        // Written as a negated comparison so that a NaN distance is refused as well as zero and
        // negative ones.
        if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
        const float dist = std::min(maxDistance, kMaxQueryDistance);
        RayCallback cb;
        cb.filter = filter;
        cb.from = ToBt(origin);
        // The direction may have any length: it is normalised here, and distances come out in
        // world units.
        cb.to = ToBt(origin + direction / len * dist);
        cb.length = dist;
        cb.all = all;
        world.rayTest(cb.from, cb.to, cb);
        if (all) {
            *hits = NearestPerCollider(std::move(cb.hits));
            return !hits->empty();
        }
        if (!cb.hasHit()) return false;
        *closest = cb.closest;
        return true;
    }

    // Sweeps a sphere, for which the fixed rotation does not matter. The outputs are written as in
    // Ray: the list for all hits, the single one only when something was found.
    bool Sweep(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
               const QueryFilter& filter, bool all, RaycastHit* closest,
               std::vector<RaycastHit>* hits) const {
        const float len = glm::length(direction);
        if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
        const float dist = std::min(maxDistance, kMaxQueryDistance);
        btSphereShape sphere(radius);
        SweepCallback cb;
        cb.filter = filter;
        cb.length = dist;
        cb.all = all;
        const btTransform from = MakeTransform(origin, Quaternion(1, 0, 0, 0));
        const btTransform to = MakeTransform(origin + direction / len * dist, Quaternion(1, 0, 0, 0));
        world.convexSweepTest(&sphere, from, to, cb);
        if (all) {
            *hits = NearestPerCollider(std::move(cb.hits));
            return !hits->empty();
        }
        if (!cb.found) return false;
        *closest = cb.closest;
        return true;
    }

    // ---- wheels ----
    bool CastWheel(BodyId self, const Vector3& origin, const Vector3& direction, float length,
                   float sphereRadius, WheelGroundHit& out) override {
        const BodyRec* me = Body(self);
        if (!me) return false;
        QueryFilter filter;
        filter.impl = this;
        // A wheel stands on whatever layers its car's body collides with. Triggers are passed
        // through, and the car itself is left out, since the cast can start inside its own
        // colliders.
        filter.mask = collides[me->layer];
        filter.hitTriggers = false;
        filter.excludeBody = int(self.index);
        RaycastHit hit;
        const bool found = sphereRadius > 0.0f
                               ? Sweep(origin, sphereRadius, direction, length, filter, false, &hit, nullptr)
                               : Ray(origin, direction, length, filter, false, &hit, nullptr);
        if (!found) return false;
        const BodyRec& g = bodies[hit.bodyId.index];
        out.point = hit.point;
        out.normal = hit.normal;
        out.distance = hit.distance;
        out.dynamic = g.type == BodyType::Dynamic;
        // Velocity of the ground at the contact point, with its rotation included, so that a wheel
        // on a turning platform is carried along. Static ground does not move.
        out.velocity =
            g.type == BodyType::Static
                ? Vector3(0.0f)
                : ToGlm(g.rb->getVelocityInLocalPoint(ToBt(hit.point) - g.rb->getCenterOfMassPosition()));
        out.body = hit.bodyId;
        out.collider = hit.colliderId;
        out.bodyOwner = hit.bodyOwner;
        out.colliderOwner = hit.colliderOwner;
        out.layer = hit.layer;
        return true;
    }

    // Lets the ground feel the reaction to a wheel. The offset is measured from the centre of
    // mass, so a push off centre also turns the body; ground that is not dynamic ignores it.
    void ApplyGroundImpulse(BodyId ground, const Vector3& point, const Vector3& impulse) override {
        BodyRec* g = Body(ground);
        if (!g || g->type != BodyType::Dynamic) return;
        g->rb->activate(true);
        g->rb->applyImpulse(ToBt(impulse), ToBt(point) - g->rb->getCenterOfMassPosition());
    }

    // Runs the wheels of one car for a tick. A sleeping car stays asleep until there is motor
    // torque or the brake or steering changes, so a brake that is merely held does not keep a
    // parked car awake.
    void StepWheels(BodyRec& b, float h) {
        bool wake = false;
        for (WheelCollider* w : b.wheels)
            wake = wake || w->motorTorque != 0.0f || w->brakeTorque != w->lastBrake_ ||
                   w->steerAngle != w->lastSteer_;
        if (!b.rb->isActive() && !wake) return;
        for (WheelCollider* w : b.wheels) {
            w->lastBrake_ = w->brakeTorque;
            w->lastSteer_ = w->steerAngle;
        }
        if (wake) b.rb->activate(true);
        // A snapshot for the solver, which leaves its result as impulses in the same struct. They
        // are applied to the rigid body below, about its centre of mass.
        WheelBodyState s;
        s.id = IdOf(uint32_t(&b - bodies.data()));
        ObjectPose(b, s.position, s.rotation);
        s.centerOfMass = ToGlm(b.rb->getCenterOfMassPosition());
        s.linearVelocity = ToGlm(b.rb->getLinearVelocity());
        s.angularVelocity = ToGlm(b.rb->getAngularVelocity());
        s.mass = b.mass;
        s.inverseMass = b.rb->getInvMass();
        s.inverseInertiaWorld = ToGlm(b.rb->getInvInertiaTensorWorld());
        s.gravity = gravityValue;
        // Tells the solver which forces will act during this tick. They are not applied here:
        // gravity is left to Bullet and b.force to PreTick.
        s.force = (b.useGravity ? gravityValue * b.mass : Vector3(0.0f)) + b.force;
        s.torque = b.torque;
        VehicleSolver::Step(s, b.wheels, h, *this);
        b.rb->applyCentralImpulse(ToBt(s.linearImpulse));
        b.rb->applyTorqueImpulse(ToBt(s.angularImpulse));
    }

    // ---- stepping ----
    void PreTick(float h, int tick) {
        // Prepares the bodies for one tick: kinematic moves, then wheels, then queued forces, and
        // at the end the state that ContinuousPass and the impact reports compare with.
        for (BodyRec& b : bodies) {
            if (!b.alive || !b.inWorld) continue;
            if (b.type == BodyType::Kinematic && b.kinematicMove) {
                // Share of the move done at the end of this tick: with 4 ticks 0.25, 0.5, 0.75 and
                // then exactly 1, so the target is reached without a remainder.
                const float t = float(tick + 1) / float(subSteps);
                const Vector3 p = glm::mix(b.moveFromPos, b.moveToPos, t);
                const Quaternion q = glm::slerp(b.moveFromRot, b.moveToRot, t);
                const btTransform from = b.rb->getWorldTransform();
                const btTransform to = MakeTransform(p + q * b.appliedCom, q);
                btVector3 lin, ang;
                // The velocity comes from the distance covered, so bodies resting on a platform
                // are dragged along and not just shoved out: 0.1 m in 0.02 s is 5 m/s.
                btTransformUtil::calculateVelocity(from, to, h, lin, ang);
                b.rb->setWorldTransform(to);
                b.rb->setLinearVelocity(lin);
                b.rb->setAngularVelocity(ang);
                if (tick + 1 == subSteps) b.kinematicMove = false;
            }
            if (b.type == BodyType::Dynamic) {
                if (!b.wheels.empty()) StepWheels(b, h);
                // Bullet clears its forces after a step, so the sums are handed over on each tick.
                // They thus act for the whole of Step, whatever the number of ticks.
                if (b.force != Vector3(0.0f)) b.rb->applyCentralForce(ToBt(b.force));
                if (b.torque != Vector3(0.0f)) b.rb->applyTorque(ToBt(b.torque));
            }
            // Saved after the wheel impulses and before the solver, as the velocities after it no
            // longer show how hard two bodies met.
            b.tickStart = b.rb->getWorldTransform();
            b.tickLinear = b.rb->getLinearVelocity();
            b.tickAngular = b.rb->getAngularVelocity();
            // Moves the triggers to where the body is now, so that this tick's overlaps are found
            // against the current pose.
            if (b.type != BodyType::Static) SyncTriggers(b);
        }
    }

    // Velocity of a point on the body as it entered the solver: the linear part plus spin times
    // offset. Static bodies answer zero.
    Vector3 TickVelocityAt(const BodyRec& b, const btVector3& p) const {
        if (b.type == BodyType::Static) return Vector3(0.0f);
        return ToGlm(b.tickLinear + b.tickAngular.cross(p - b.rb->getCenterOfMassPosition()));
    }

    int ColliderOfPoint(const btCollisionObject* o, int index) const {
        if (o->getUserIndex() == kKindTrigger) return o->getUserIndex2();
        return ColliderOfChild(bodies[o->getUserIndex2()], index);
    }

    // Sends a contact twice, once from the view of each body, with sides, normals and velocity
    // mirrored. Exit passes no touch, so those events have no contact points and keep the default
    // relative velocity.
    void EmitCollision(ContactEventType type, const PairState& st, const Touch* touch) {
        const uint32_t ia = st.codeA / 2, ib = st.codeB / 2;
        const BodyRec& a = bodies[ia];
        const BodyRec& b = bodies[ib];
        CollisionEvent ea, eb;
        ea.type = eb.type = type;
        ea.body = eb.otherBody = IdOf(ia);
        eb.body = ea.otherBody = IdOf(ib);
        ea.bodyOwner = eb.otherBodyOwner = a.owner;
        eb.bodyOwner = ea.otherBodyOwner = b.owner;
        // The colliders were noted when the contact began and may have been removed since; a dead
        // one leaves the fields at their defaults.
        auto setCollider = [&](int c, ColliderId& id, void*& owner) {
            if (c >= 0 && colliders[c].alive) {
                id = ColliderIdOf(uint32_t(c));
                owner = colliders[c].owner;
            }
        };
        setCollider(st.colliderA, ea.collider, ea.colliderOwner);
        setCollider(st.colliderB, ea.otherCollider, ea.otherColliderOwner);
        setCollider(st.colliderB, eb.collider, eb.colliderOwner);
        setCollider(st.colliderA, eb.otherCollider, eb.otherColliderOwner);
        if (touch) {
            bool first = true;
            for (const btPersistentManifold* m : touch->manifolds) {
                // Bullet's order of the two bodies need not match the order of the codes. This
                // flag swaps sides and normal so that a stays the body with the lower code.
                const bool aIsBody0 = m->getBody0()->getUserIndex2() == int(ia);
                for (int i = 0; i < m->getNumContacts(); ++i) {
                    const btManifoldPoint& pt = m->getContactPoint(i);
                    const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                    // Bullet's normal points from its second body towards its first. The result
                    // points towards a: for a box resting on the floor it is up in the box's event
                    // and down in the floor's.
                    const Vector3 nA = ToGlm(aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                    const int cA = ColliderOfPoint(aIsBody0 ? m->getBody0() : m->getBody1(),
                                                   aIsBody0 ? pt.m_index0 : pt.m_index1);
                    const int cB = ColliderOfPoint(aIsBody0 ? m->getBody1() : m->getBody0(),
                                                   aIsBody0 ? pt.m_index1 : pt.m_index0);
                    ContactPoint ca, cb;
                    ca.point = cb.point = ToGlm(mid);
                    ca.normal = nA;
                    cb.normal = -nA;
                    ca.separation = cb.separation = pt.getDistance();
                    if (cA >= 0) {
                        ca.thisColliderId = cb.otherColliderId = ColliderIdOf(uint32_t(cA));
                        ca.thisColliderOwner = cb.otherColliderOwner = colliders[cA].owner;
                    }
                    if (cB >= 0) {
                        ca.otherColliderId = cb.thisColliderId = ColliderIdOf(uint32_t(cB));
                        ca.otherColliderOwner = cb.thisColliderOwner = colliders[cB].owner;
                    }
                    ea.contacts.push_back(ca);
                    eb.contacts.push_back(cb);
                    if (first) {
                        first = false;
                        // Speed of the other body relative to this one at the first contact point.
                        // If a falls at (0, -5, 0) onto a static b, a's event gets (0, 5, 0) and
                        // b's gets (0, -5, 0).
                        const Vector3 rel = TickVelocityAt(b, mid) - TickVelocityAt(a, mid);
                        ea.relativeVelocity = rel;
                        eb.relativeVelocity = -rel;
                    }
                }
            }
        }
        collisionEvents.push_back(std::move(ea));
        collisionEvents.push_back(std::move(eb));
    }

    void EmitTrigger(ContactEventType type, const PairState& st) {
        // Trigger codes are odd; the body side is the even one.
        const bool aIsTrigger = (st.codeA & 1u) != 0;
        // Halving the code gives the index in either table: 7 is collider 3 and 6 is body 3.
        const uint32_t ti = (aIsTrigger ? st.codeA : st.codeB) / 2;
        const uint32_t bi = (aIsTrigger ? st.codeB : st.codeA) / 2;
        const int otherCollider = aIsTrigger ? st.colliderB : st.colliderA;
        const ColliderRec& t = colliders[ti];
        // One event covers both sides, with the trigger and the body that entered it each in
        // fields of their own.
        TriggerEvent e;
        e.type = type;
        e.trigger = ColliderIdOf(ti);
        e.triggerOwner = t.owner;
        e.triggerBody = IdOf(t.body);
        e.otherBody = IdOf(bi);
        e.otherBodyOwner = bodies[bi].owner;
        // By the time of an Exit the collider noted at Enter may be gone, and then the fields stay
        // empty.
        if (otherCollider >= 0 && colliders[otherCollider].alive) {
            e.otherCollider = ColliderIdOf(uint32_t(otherCollider));
            e.otherColliderOwner = colliders[otherCollider].owner;
        }
        triggerEvents.push_back(e);
    }

    void PostTick() {
        // Compares this tick's contacts with the pairs already known: gather manifolds by pair,
        // mark the known pairs still in touch, send Enter for new ones and Exit for those left
        // unmarked.
        std::map<uint64_t, Touch> touching;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Bullet keeps manifolds for objects whose boxes merely overlap, so an empty one is no
            // contact.
            if (m->getNumContacts() == 0) continue;
            uint32_t c0, c1;
            if (!CodeOf(m->getBody0(), c0) || !CodeOf(m->getBody1(), c1)) continue;
            Touch& t = touching[PairKey(c0, c1)];
            for (int p = 0; p < m->getNumContacts(); ++p)
                t.minDistance = std::min(t.minDistance, m->getContactPoint(p).getDistance());
            t.manifolds.push_back(m);
        }
        for (auto& [key, st] : pairs) st.seen = false;
        for (auto& [key, touch] : touching) {
            const uint32_t ca = uint32_t(key >> 32), cb = uint32_t(key & 0xffffffffu);
            const bool trigger = ((ca | cb) & 1u) != 0;
            auto it = pairs.find(key);
            if (it != pairs.end()) {
                // A known pair is held to the wider limit. At a gap of 0.015 an existing contact
                // goes on, while a new one would not start.
                it->second.seen = touch.minDistance <= (trigger ? kTriggerExit : kContactExit);
                continue;
            }
            if (touch.minDistance > (trigger ? kTriggerEnter : kContactEnter)) continue;
            PairState st;
            st.trigger = trigger;
            st.codeA = ca;
            st.codeB = cb;
            st.seen = true;
            // Colliders of the first point, by side.
            const btPersistentManifold* m = touch.manifolds.front();
            uint32_t code0 = 0;
            CodeOf(m->getBody0(), code0);
            // The manifold has at least one point, because empty ones were left out while
            // gathering.
            const btManifoldPoint& pt = m->getContactPoint(0);
            const int col0 = ColliderOfPoint(m->getBody0(), pt.m_index0);
            const int col1 = ColliderOfPoint(m->getBody1(), pt.m_index1);
            // Puts the colliders on the side of their codes, as Bullet may list the two objects
            // the other way round.
            st.colliderA = code0 == ca ? col0 : col1;
            st.colliderB = code0 == ca ? col1 : col0;
            pairs.emplace(key, st);
            if (trigger)
                EmitTrigger(ContactEventType::Enter, st);
            else
                EmitCollision(ContactEventType::Enter, st, &touch);
        }
        // Pairs without a manifold this tick, or too far apart by now, end here. Those added above
        // are marked as seen and so stay.
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            if (it->second.trigger)
                EmitTrigger(ContactEventType::Exit, it->second);
            else
                EmitCollision(ContactEventType::Exit, it->second, nullptr);
            it = pairs.erase(it);
        }
    }

    void Step(float dt) {
        // Events are cleared even when no time passes, and those of all ticks of one Step add up
        // in the lists. Readers must fetch them before the next Step.
        collisionEvents.clear();
        triggerEvents.clear();
        if (!(dt > 0.0f)) return;
        for (BodyRec& b : bodies) {
            if (!b.alive) continue;
            // The pose before the step is one end of the interpolation in GetInterpolatedPose, and
            // for a kinematic move it is the starting point.
            ObjectPose(b, b.prevPosition, b.prevRotation);
            if (b.kinematicMove) {
                b.moveFromPos = b.prevPosition;
                b.moveFromRot = b.prevRotation;
            }
        }
        const float h = dt / float(subSteps);
        for (int tick = 0; tick < subSteps; ++tick) {
            PreTick(h, tick);
            // With a maximum of 0 substeps Bullet advances by exactly h and keeps no leftover
            // time. The splitting is done by this loop: 0.02 s in 4 ticks is 0.005 s each.
            world.stepSimulation(h, 0, h);
            // Must come after the solver, whose motion it checks, and before the next PreTick
            // overwrites the starting pose.
            ContinuousPass();
            PostTick();
        }
        // Forces last for one Step. The early return above skips this, so forces added before a
        // step of zero time are kept for the next real one.
        for (BodyRec& b : bodies) {
            b.force = Vector3(0.0f);
            b.torque = Vector3(0.0f);
        }
    }
};

// Cuts the link on the wheel's side only; the caller deals with the body's list of wheels.
void PhysicsWorld::Impl::DetachWheelSilently(WheelCollider& w) {
    w.world_ = nullptr;
    w.body_ = {};
    w.grounded_ = false;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravityValue = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet passes a new world gravity on to bodies that are awake. This loop reaches the
    // sleeping ones too and wakes them, so a resting stack reacts to the change.
    for (BodyRec& b : impl_->bodies)
        if (b.alive && b.type == BodyType::Dynamic) {
            impl_->ApplyGravity(b);
            b.rb->activate(true);
        }
}
Vector3 PhysicsWorld::gravity() const {
    return impl_->gravityValue;
}
void PhysicsWorld::SetSubSteps(int ticks) {
    // At least one tick is needed, since Step divides the time by this number.
    impl_->subSteps = std::clamp(ticks, 1, 16);
}
int PhysicsWorld::subSteps() const {
    return impl_->subSteps;
}
void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::clamp(iterations, 1, 100);
}
int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    const bool before = GetIgnoreLayerCollision(a, b);
    // Both rows are changed, so that the answer is the same whichever layer is asked for first.
    if (ignore) {
        impl_->collides[a] &= ~(1u << b);
        impl_->collides[b] &= ~(1u << a);
    } else {
        impl_->collides[a] |= 1u << b;
        impl_->collides[b] |= 1u << a;
    }
    // Putting the bodies back into the world is costly, so it happens only on a real change.
    if (before != ignore) impl_->RefreshAllProxies();
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !impl_->LayersCollide(a, b);
}
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? impl_->collides[layer] : 0u;
}

// Takes the slot freed last or adds a new one. Adding can move the records, so pointers to other
// BodyRecs must not be held across this call.
BodyId PhysicsWorld::CreateBody(BodyType type, const Vector3& position, const Quaternion& rotation,
                                void* owner, int layer) {
    Impl& m = *impl_;
    uint32_t index;
    if (!m.freeBodies.empty()) {
        index = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        index = uint32_t(m.bodies.size());
        m.bodies.emplace_back();
    }
    BodyRec& b = m.bodies[index];
    // The generation is carried over the reset of the slot and raised, so that ids of the body
    // that lived here before no longer match. A fresh slot starts at 1.
    const uint32_t generation = b.generation + 1;
    b = BodyRec{};
    b.generation = generation;
    b.alive = true;
    b.type = type;
    b.owner = owner;
    b.layer = ValidLayer(layer) ? layer : 0;
    // Starts as a massless body with the placeholder shape; RebuildBody then sets the real mass,
    // flags and shape by type.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m.placeholder, btVector3(0, 0, 0));
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(kKindBody);
    b.rb->setUserIndex2(int(index));
    // Must be set before RebuildBody, which reads the pose back. With appliedCom still zero, this
    // transform is the object's own pose.
    b.rb->setWorldTransform(MakeTransform(position, glm::normalize(rotation)));
    m.RebuildBody(b);
    // Makes the previous pose equal to the current one, or interpolation would show the body
    // flying in from the origin before its first step.
    m.ObjectPose(b, b.prevPosition, b.prevRotation);
    return BodyId{index, generation};
}

// Contacts end without Exit events. The body has to leave the world before its shapes are freed,
// as the world still reaches them through it.
void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRec* b = m.Body(id);
    if (!b) return;
    m.ForgetBodyPairs(*b);
    m.RemoveFromWorld(*b);
    for (WheelCollider* w : std::vector<WheelCollider*>(b->wheels)) Impl::DetachWheelSilently(*w);
    for (uint32_t ci : b->colliders) {
        ColliderRec& c = m.colliders[ci];
        c.trigger.reset();
        c.btShape.reset();
        c.meshInterface.reset();
        c.alive = false;
        c.shape = ColliderShape{};
        // The generation is not raised here. Until the slot is reused alive rejects old ids, and
        // from then on the new generation does.
        m.freeColliders.push_back(ci);
    }
    b->colliders.clear();
    b->rb.reset();
    b->compound.reset();
    b->alive = false;
    m.freeBodies.push_back(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Body(id) != nullptr;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->enabled == enabled) return;
    // The flag must be set before AddToWorld, which refuses a disabled body.
    b->enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*b);
        b->rb->activate(true);
    } else {
        // Disabling ends contacts without Exit events. If the body still touches something when it
        // is enabled again, a new Enter follows.
        impl_->ForgetBodyPairs(*b);
        impl_->RemoveFromWorld(*b);
    }
}
bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b && b->enabled;
}
void* PhysicsWorld::GetBodyOwner(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->owner : nullptr;
}
void PhysicsWorld::SetBodyOwner(BodyId id, void* owner) {
    if (BodyRec* b = impl_->Body(id)) b->owner = owner;
}
BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->type : BodyType::Static;
}
// The kinds of pairs allowed depend on the type, so known contacts are dropped and those that
// still hold send a new Enter. The rebuild also exchanges mesh shapes between hull and triangles.
void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type == type) return;
    b->type = type;
    b->kinematicMove = false;
    impl_->ForgetBodyPairs(*b);
    impl_->RebuildBody(*b);
    b->rb->activate(true);
}
int PhysicsWorld::GetBodyLayer(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetBodyLayer(BodyId id, int layer) {
    BodyRec* b = impl_->Body(id);
    if (!b || !ValidLayer(layer) || b->layer == layer) return;
    b->layer = layer;
    // The layer is part of the broadphase proxy and is inherited by colliders without one of their
    // own, so layerUnion has to be worked out again too.
    impl_->RebuildBody(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->mass : 0.0f;
}
// Zero, negative and NaN masses are ignored. The inertia follows the new mass unless it was set by
// hand; on a body that is not dynamic the value is kept for when it becomes so.
void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl_->Body(id);
    if (!b || !(mass > 0.0f)) return;
    b->mass = mass;
    impl_->RebuildBody(*b);
}
Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->com : Vector3(0.0f);
}
// Given in the object's frame. The object stays in place while the rigid body's transform shifts
// under it, and the colliders stop influencing the value until ResetCenterOfMass.
void PhysicsWorld::SetCenterOfMass(BodyId id, const Vector3& local) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->com = local;
    b->comExplicit = true;
    impl_->RebuildBody(*b);
}
void PhysicsWorld::ResetCenterOfMass(BodyId id) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->comExplicit = false;
    impl_->RebuildBody(*b);
}
Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? ToGlm(b->rb->getCenterOfMassPosition()) : Vector3(0.0f);
}
Vector3 PhysicsWorld::GetInertiaTensor(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->inertia : Vector3(0.0f);
}
// The values are along the body's own axes. They stay as given through later changes of mass or
// colliders, until ResetInertiaTensor.
void PhysicsWorld::SetInertiaTensor(BodyId id, const Vector3& inertia) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->inertia = glm::max(inertia, Vector3(1e-6f));
    b->inertiaExplicit = true;
    impl_->RebuildBody(*b);
}
void PhysicsWorld::ResetInertiaTensor(BodyId id) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->inertiaExplicit = false;
    impl_->RebuildBody(*b);
}

// Position of the object's origin; GetWorldCenterOfMass gives the point Bullet itself works with.
Vector3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Vector3(0.0f);
    Vector3 p;
    Quaternion q;
    impl_->ObjectPose(*b, p, q);
    return p;
}
// The shift to the centre of mass is a pure translation, so the rigid body's rotation is that of
// the object.
Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Quaternion(1, 0, 0, 0);
    return ToGlm(b->rb->getWorldTransform().getRotation());
}
// A teleport: nothing is swept on the way, a pending kinematic move is dropped, and the previous
// pose is overwritten so that interpolation does not smear the jump. A dynamic body keeps its
// velocity.
void PhysicsWorld::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    const Quaternion q = glm::normalize(rotation);
    b->kinematicMove = false;
    impl_->PlaceBody(*b, position, q);
    b->prevPosition = position;
    b->prevRotation = q;
    if (b->type == BodyType::Kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rb->activate(true);
}
// For kinematic bodies this only notes the target, and the next Step travels there with a matching
// velocity. A second call before that step replaces the target. Other types are teleported.
void PhysicsWorld::MovePose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    b->kinematicMove = true;
    b->moveToPos = position;
    b->moveToRot = glm::normalize(rotation);
}
// Blends from the pose before the last Step at t 0 to the current one at t 1. An unknown id leaves
// both outputs untouched.
void PhysicsWorld::GetInterpolatedPose(BodyId id, float t, Vector3& position, Quaternion& rotation) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return;
    Vector3 p;
    Quaternion q;
    impl_->ObjectPose(*b, p, q);
    t = std::clamp(t, 0.0f, 1.0f);
    position = glm::mix(b->prevPosition, p, t);
    rotation = glm::slerp(b->prevRotation, q, t);
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : Vector3(0.0f);
}
void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}
Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : Vector3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& w) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rb->setAngularVelocity(ToBt(w));
    b->rb->activate(true);
}
// The point is in world space. Spin adds to the result: turning at 2 rad/s, a point 3 m from the
// axis moves at 6 m/s on top of the body's own velocity.
Vector3 PhysicsWorld::GetPointVelocity(BodyId id, const Vector3& point) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Vector3(0.0f);
    return ToGlm(b->rb->getVelocityInLocalPoint(ToBt(point) - b->rb->getCenterOfMassPosition()));
}

// Force and Acceleration are summed and act over the whole next Step; the other two change the
// velocity at once. Acceleration 3 on mass 2 adds a force of 6, while VelocityChange 3 adds 3
// whatever the mass.
void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b->force += force;
            break;
        case ForceMode::Acceleration:
            b->force += force * b->mass;
            break;
        case ForceMode::Impulse:
            b->rb->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->rb->setLinearVelocity(b->rb->getLinearVelocity() + ToBt(force));
            break;
    }
    b->rb->activate(true);
}
void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // World inertia tensor R·I·Rᵀ, for the mass-independent modes.
    auto inertiaTimes = [&](const Vector3& a) {
        // Turns the vector into the body's frame, where the inertia is three plain factors, and
        // the product back into the world.
        const Quaternion q = ToGlm(b->rb->getWorldTransform().getRotation());
        return q * (b->inertia * (glm::inverse(q) * a));
    };
    switch (mode) {
        case ForceMode::Force:
            b->torque += torque;
            break;
        case ForceMode::Acceleration:
            b->torque += inertiaTimes(torque);
            break;
        case ForceMode::Impulse:
            b->rb->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // The change is added directly, so here the inertia plays no part.
            b->rb->setAngularVelocity(b->rb->getAngularVelocity() + ToBt(torque));
            break;
    }
    b->rb->activate(true);
}
void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& point, ForceMode mode) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // The lever arm is fixed at the time of the call. If the body moves during the ticks of the
    // next Step, the torque stays the one computed here.
    const Vector3 r = point - ToGlm(b->rb->getCenterOfMassPosition());
    switch (mode) {
        case ForceMode::Force:
            b->force += force;
            // A force (0, 0, 10) acting 1 m along x from the centre of mass gives a torque (0,
            // -10, 0).
            b->torque += glm::cross(r, force);
            break;
        case ForceMode::Acceleration:
            b->force += force * b->mass;
            b->torque += glm::cross(r, force * b->mass);
            break;
        case ForceMode::Impulse:
            b->rb->applyImpulse(ToBt(force), ToBt(r));
            break;
        case ForceMode::VelocityChange:
            // Scaling by the mass makes the change in linear velocity equal to the vector given;
            // the spin still depends on the inertia.
            b->rb->applyImpulse(ToBt(force * b->mass), ToBt(r));
            break;
    }
    b->rb->activate(true);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    impl_->ApplyGravity(*b);
    b->rb->activate(true);
}
bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->drag = std::max(drag, 0.0f);
    // Bullet sets both dampings in one call, so the other one is passed again. The formula matches
    // RebuildBody, which would otherwise undo this value.
    b->rb->setDamping(1.0f - std::exp(-b->drag), 1.0f - std::exp(-b->angularDrag));
}
float PhysicsWorld::GetDrag(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->angularDrag = std::max(drag, 0.0f);
    b->rb->setDamping(1.0f - std::exp(-b->drag), 1.0f - std::exp(-b->angularDrag));
}
float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetSleepThresholds(BodyId id, float linear, float angular) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->sleepLinear = std::max(linear, 0.0f);
    b->sleepAngular = std::max(angular, 0.0f);
    b->rb->setSleepingThresholds(b->sleepLinear, b->sleepAngular);
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    // Asked only of dynamic bodies, because Bullet can give static ones the same state.
    return b && b->type == BodyType::Dynamic && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // The velocities are cleared first, so that the body does not carry on with its old motion
    // when something wakes it.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::WakeUp(BodyId id) {
    if (BodyRec* b = impl_->Body(id)) b->rb->activate(true);
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool enabled) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->continuous = enabled;
    impl_->UpdateContinuous(*b);
}
bool PhysicsWorld::GetContinuousCollision(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b && b->continuous;
}

// Union of the solid children's boxes in world space; triggers are not counted. Without anything
// solid the result is a box of zero size at the object's position.
Bounds PhysicsWorld::GetBodyBounds(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Bounds();
    if (!b->hasSolid) return Bounds(GetPosition(id), Vector3(0.0f));
    const btTransform& t = b->rb->getWorldTransform();
    // Starts inside out, so that the first child sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        btVector3 clo, chi;
        // Child transforms are relative to the centre of mass, as is t, so the two combine without
        // a correction.
        b->compound->getChildShape(i)->getAabb(t * b->compound->getChildTransform(i), clo, chi);
        lo.setMin(clo);
        hi.setMax(chi);
    }
    return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

// Gives an empty id if the body is unknown. Adding a slot can move the collider records, which is
// harmless to Bullet's objects, as they refer to them by index.
ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderShape& shape, void* owner, bool isTrigger,
                                     int layer) {
    Impl& m = *impl_;
    BodyRec* b = m.Body(bodyId);
    if (!b) return {};
    uint32_t index;
    if (!m.freeColliders.empty()) {
        index = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        index = uint32_t(m.colliders.size());
        m.colliders.emplace_back();
    }
    ColliderRec& c = m.colliders[index];
    const uint32_t generation = c.generation + 1;
    c = ColliderRec{};
    c.generation = generation;
    c.alive = true;
    c.body = bodyId.index;
    c.shape = shape;
    c.isTrigger = isTrigger;
    c.owner = owner;
    c.layer = ValidLayer(layer) ? layer : -1;
    // Reads the type of the collider's body to choose between hull and triangles, so c.body must
    // be set before.
    m.BuildShape(c);
    // RebuildBody works from this list, so the collider has to be in it first.
    b->colliders.push_back(index);
    m.RebuildBody(*b);
    return ColliderId{index, generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c) return;
    BodyRec& b = m.bodies[c->body];
    // Overlaps of a trigger end without an Exit. Contacts of a solid collider belong to the body
    // as a whole and are left to the next PostTick.
    m.ForgetPairs(Impl::TriggerCode(id.index));
    // After the erase below the rebuild no longer sees this collider, so its trigger object must
    // be taken out of the world by hand.
    if (c->trigger && c->triggerInWorld) m.world.removeCollisionObject(c->trigger.get());
    c->triggerInWorld = false;
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), id.index), b.colliders.end());
    m.RebuildBody(b);  // before the shape goes: the compound still points at it until rebuilt
    c->trigger.reset();
    c->btShape.reset();
    c->meshInterface.reset();
    c->shape = ColliderShape{};
    c->alive = false;
    m.freeColliders.push_back(id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return impl_->Collider(id) != nullptr;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderShape& shape) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c) return;
    BodyRec& b = m.bodies[c->body];
    // Keep the old shape alive until the compound and trigger stop pointing at it.
    std::unique_ptr<btCollisionShape> old = std::move(c->btShape);
    // The old triangle shape reads from this interface and the interface from the index vector, so
    // the three are kept together. Moving the vector hands over its buffer, so the address inside
    // the interface stays valid.
    std::unique_ptr<btTriangleIndexVertexArray> oldMesh = std::move(c->meshInterface);
    std::vector<int> oldIndices = std::move(c->meshIndices);
    c->shape = shape;
    m.BuildShape(*c);
    m.RebuildBody(b);
}
// The reference points into the collider table and is good until that next grows or the shape is
// replaced. An unknown id gives a shared default shape.
const ColliderShape& PhysicsWorld::GetColliderShape(ColliderId id) const {
    static const ColliderShape none;
    const ColliderRec* c = impl_->Collider(id);
    return c ? c->shape : none;
}
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    // Disabling a trigger ends its overlaps without Exit events.
    if (!enabled && c->isTrigger) m.ForgetPairs(Impl::TriggerCode(id.index));
    m.RebuildBody(m.bodies[c->body]);
}
bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRec* c = impl_->Collider(id);
    return c && c->enabled;
}
void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c || c->isTrigger == isTrigger) return;
    // Must run before the flag changes, as overlaps are stored under the trigger's code, which a
    // solid collider does not use.
    if (c->isTrigger) m.ForgetPairs(Impl::TriggerCode(id.index));
    c->isTrigger = isTrigger;
    m.RebuildBody(m.bodies[c->body]);
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRec* c = impl_->Collider(id);
    return c && c->isTrigger;
}
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c) return;
    // An invalid layer means going back to the body's layer.
    c->layer = ValidLayer(layer) ? layer : -1;
    m.RebuildBody(m.bodies[c->body]);
}
int PhysicsWorld::GetColliderLayer(ColliderId id) const {
    const ColliderRec* c = impl_->Collider(id);
    return c ? impl_->LayerOf(*c) : 0;
}
void* PhysicsWorld::GetColliderOwner(ColliderId id) const {
    const ColliderRec* c = impl_->Collider(id);
    return c ? c->owner : nullptr;
}
BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRec* c = impl_->Collider(id);
    return c ? impl_->IdOf(c->body) : BodyId{};
}
Bounds PhysicsWorld::GetColliderBounds(ColliderId id) const {
    const Impl& m = *impl_;
    const ColliderRec* c = m.Collider(id);
    if (!c || !c->btShape) return Bounds();
    const BodyRec& b = m.bodies[c->body];
    btVector3 lo, hi;
    // Uses the object's transform, because the collider's own frame is given relative to it; this
    // also works for triggers and disabled colliders.
    c->btShape->getAabb(m.ObjectTransform(b) * m.ColliderLocal(*c), lo, hi);
    return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

// Gives the nearest hit and leaves hit untouched when there is none. An origin inside a box does
// not hit that box.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    return impl_->Ray(origin, direction, maxDistance, f, false, &hit, nullptr);
}
// Holds at most one hit per collider, sorted from near to far; empty on a miss or with a direction
// of no length.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    std::vector<RaycastHit> hits;
    impl_->Ray(origin, direction, maxDistance, f, true, nullptr, &hits);
    return hits;
}
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    // Needs a radius above zero; otherwise it reports no hit.
    return impl_->Sweep(origin, radius, direction, maxDistance, f, false, &hit, nullptr);
}
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    std::vector<RaycastHit> hits;
    impl_->Sweep(origin, radius, direction, maxDistance, f, true, nullptr, &hits);
    return hits;
}

// Refers to the world's own list, which the next Step clears and fills again.
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const {
    return impl_->collisionEvents;
}
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
    return impl_->triggerEvents;
}

// The world stores the bare pointer and uses it on each tick, so a wheel must be detached before
// it is destroyed. Attaching it twice has no further effect, as a double entry would drive it
// twice per tick.
void PhysicsWorld::AttachWheel(BodyId id, WheelCollider* wheel) {
    BodyRec* b = impl_->Body(id);
    if (!b || !wheel) return;
    if (std::find(b->wheels.begin(), b->wheels.end(), wheel) == b->wheels.end()) b->wheels.push_back(wheel);
    b->rb->activate(true);
}
void PhysicsWorld::DetachWheel(BodyId id, WheelCollider* wheel) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), wheel), b->wheels.end());
}

}  // namespace engine
