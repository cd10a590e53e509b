/*
 * Keeps bodies and colliders as records in two vectors, drives Bullet with them and maps what
 * Bullet reports back to those records. Callers hold ids made of an index and a generation, while
 * a Bullet object carries its kind and record index in its two user indices, and filters, queries
 * and contact lookups go through those. The implementation object itself also answers the
 * broadphase on which pairs may meet and the wheel code on the ground below a wheel. Records name
 * one another by index, since a growing vector moves its elements and a kept reference or pointer
 * would dangle.
 */
#pragma once
// The physics world's implementation, shared by its sources: PhysicsWorld.cpp (the public
// calls), PhysicsWorldBodies.cpp (bodies, colliders and their shapes), PhysicsWorldQueries.cpp
// (rays, sweeps and wheel casts) and PhysicsWorldStep.cpp (the step and its contact reports).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleSolver.h"

namespace engine {

class WheelCollider;

namespace physics_detail {

// Kinds are stored in a Bullet object's user index, and the second user index then holds a
// position in `bodies` or in `colliders`. Bullet starts user indices at -1, so an unmarked object
// matches neither kind.
constexpr int kKindBody = 1;
constexpr int kKindTrigger = 2;
// A contact begins and lasts while a point is at most this far apart. It ends only after a whole
// tick without one: a rolling body's point is dropped and found again now and then, and that is
// no parting.
constexpr float kContactDistance = 0.01f;
constexpr int kContactExitTicks = 2;
constexpr float kTriggerEnter = 0.0f;
// Larger than the entry limit, which leaves a band from 0 to 0.01 where neither limit is crossed
// and a grazing overlap need not flicker.
constexpr float kTriggerExit = 0.01f;
constexpr float kMaxQueryDistance = 1e5f;
constexpr float kContinuousOverlap = 0.01f;
constexpr float kDefaultSleepLinear = 0.05f;
constexpr float kDefaultSleepAngular = 0.05f;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The scalar part comes first in this constructor and last in Bullet's. Both take four floats, so
// a mixed-up order would compile and quietly give another rotation.
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
// Bullet indexes a matrix by row first and glm by column first, so the indices swap: the element
// in row 0, column 2 is read as m[0][2] and written to r[2][0]. Copying without the swap would
// give the transpose, which for a rotation is its inverse.
inline glm::mat3 ToGlm(const btMatrix3x3& m) {
    glm::mat3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[col][row] = m[row][col];
    return r;
}

// Layers serve as bit numbers in 32-bit masks and as indices into the 32 rows of `collides`.
// Anything outside 0 to 31 would make the shift undefined and read past the table, and the lookups
// below do not check again.
inline bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

struct ColliderRec;

struct BodyRec {
    // Must match the number in an id for the lookup to succeed, which is how an id from an earlier
    // use of the slot can be told from a current one.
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
    // Queries skip a body without solid colliders; its triggers are still found, as they are
    // Bullet objects of their own.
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
    btTransform tickStart = btTransform::getIdentity();
    Vector3 force{0.0f};  // Force-mode sums for the next step
    Vector3 torque{0.0f};
    bool kinematicMove = false;
    Vector3 moveFromPos{0.0f}, moveToPos{0.0f};
    Quaternion moveFromRot{1, 0, 0, 0}, moveToRot{1, 0, 0, 0};
    Vector3 prevPosition{0.0f};
    Quaternion prevRotation{1, 0, 0, 0};
    btVector3 tickLinear{0, 0, 0};  // velocities entering the solver, for impact reports
    btVector3 tickAngular{0, 0, 0};
    std::vector<WheelCollider*> wheels;
    // While the wheels step: the objects near their rays, found once for all of them.
    std::vector<btBroadphaseProxy*> wheelCandidates;
    // The candidate proxies belong to Bullet's broadphase and are freed when their object leaves
    // the world, so the list may be read only while this holds and no object has been removed.
    bool wheelCandidatesValid = false;
};

struct ColliderRec {
    uint32_t generation = 0;
    bool alive = false;
    // Index into `bodies`, without a generation: LayerOf follows it unchecked, so a live collider
    // must not outlast its body.
    uint32_t body = 0;
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    // Bullet's array keeps raw pointers to vertex and index memory and copies neither. The buffers
    // it is built over must therefore stay in place and unchanged in size for as long as the shape
    // is used. Moving this record is fine, because a moved vector keeps its buffer.
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<int> meshIndices;
    bool isTrigger = false;
    bool enabled = true;
    // Negative means the collider takes its body's layer, resolved on each call of LayerOf, so a
    // change on the body carries over to it.
    int layer = -1;
    void* owner = nullptr;
    std::unique_ptr<btCollisionObject> trigger;
    bool triggerInWorld = false;
    float volume = 0.0f;
};

struct PairState {
    bool trigger = false;
    uint32_t codeA = 0, codeB = 0;       // object codes, codeA < codeB
    int colliderA = -1, colliderB = -1;  // colliders of the first contact point, by side
    bool seen = false;
    int absent = 0;  // ticks in a row without a close point
};

// What one pair's manifolds add up to. The distance starts at the largest float so that the first
// point replaces it, and a pair without points stays far beyond the contact limits. The manifolds
// belong to the dispatcher and may be released or reused by later collision work, so the pointers
// are not for keeping.
struct PairTouch {
    float minDistance = std::numeric_limits<float>::max();
    std::vector<const btPersistentManifold*> manifolds;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl final : public WheelGround, public btOverlapFilterCallback {
    using BodyRec = physics_detail::BodyRec;
    using ColliderRec = physics_detail::ColliderRec;
    using PairState = physics_detail::PairState;
    using PairTouch = physics_detail::PairTouch;

    // The order of these members matters: the dispatcher is built from the configuration, and the
    // world from all four before it. Members are destroyed in reverse, so the world goes before
    // the parts it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.01f};

    // Declared after the world and so destroyed before it, together with the rigid bodies the
    // records own. Bullet's world still walks its registered objects in its destructor, so they
    // have to be taken out before the members go.
    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    // Bit b of row a tells whether layers a and b collide. Only row a is read for a question about
    // (a, b), so both rows must be changed together or the answer depends on the order of the
    // arguments.
    uint32_t collides[32];
    int subSteps = 1;
    Vector3 gravityValue{0.0f, -9.81f, 0.0f};
    // Ordered by key, so a walk visits pairs by lower code first and then by higher, independent
    // of the order in which contacts arose.
    std::map<uint64_t, PairState> pairs;
    std::vector<CollisionEvent> collisionEvents;
    std::vector<TriggerEvent> triggerEvents;
    Impl();
    ~Impl() override;
    static void DetachWheelSilently(WheelCollider& w);

    // ---- records ----
    BodyRec* Body(BodyId id) {
        // Gives null for an unset id, an index out of range, a dead slot or an old generation:
        // with slot 5 at generation 3, an id {5, 2} finds nothing. The pointer leads into the
        // vector and is void once `bodies` grows.
        if (!id || id.index >= bodies.size()) return nullptr;
        BodyRec& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    // Casting const away lets both versions share one lookup, which changes nothing, and the
    // caller still gets a const record.
    const BodyRec* Body(BodyId id) const { return const_cast<Impl*>(this)->Body(id); }
    ColliderRec* Collider(ColliderId id) {
        if (!id || id.index >= colliders.size()) return nullptr;
        ColliderRec& c = colliders[id.index];
        return c.alive && c.generation == id.generation ? &c : nullptr;
    }
    const ColliderRec* Collider(ColliderId id) const { return const_cast<Impl*>(this)->Collider(id); }
    // Takes the slot's current generation without checking range or `alive`, so the index must
    // come from a live record.
    BodyId IdOf(uint32_t index) const { return BodyId{index, bodies[index].generation}; }
    ColliderId ColliderIdOf(uint32_t index) const { return ColliderId{index, colliders[index].generation}; }

    int LayerOf(const ColliderRec& c) const { return c.layer >= 0 ? c.layer : bodies[c.body].layer; }
    // With row 3 holding binary 101, layer 3 collides with layers 0 and 2 but not with 1.
    bool LayersCollide(int a, int b) const { return (collides[a] >> b) & 1u; }

    // ---- poses ----
    void ObjectPose(const BodyRec& b, Vector3& p, Quaternion& q) const {
        const btTransform& t = b.rb->getWorldTransform();
        q = physics_detail::ToGlm(t.getRotation());
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
        // object's own position. With no rotation, an origin of (0, 2, 0) and an offset of (0,
        // 0.5, 0) give (0, 1.5, 0). It has to be `appliedCom`: `com` may already hold a new wish
        // the transform was not built on.
        p = physics_detail::ToGlm(t.getOrigin()) - q * b.appliedCom;
    }
    btTransform ObjectTransform(const BodyRec& b) const;
    void PlaceBody(BodyRec& b, const Vector3& p, const Quaternion& q);
    btTransform ColliderLocal(const ColliderRec& c) const {
        // Normalizing also covers an all-zero rotation, which glm turns into the identity, while
        // Bullet would divide by its zero length.
        return physics_detail::MakeTransform(c.shape.center, glm::normalize(c.shape.rotation));
    }
    void SyncTriggers(BodyRec& b);

    // ---- shapes ----
    void BuildShape(ColliderRec& c);
    Vector3 AutoCenterOfMass(const BodyRec& b) const;
    Vector3 AutoInertia(const BodyRec& b) const;
    void RebuildBody(BodyRec& b);
    void UpdateContinuous(BodyRec& b);
    struct ContinuousCallback;
    void ContinuousPass();
    void ApplyGravity(BodyRec& b);
    void UpdateTriggerObject(ColliderRec& c);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);

    // ---- pairing ----
    static uint32_t BodyCode(uint32_t index) { return index * 2u; }
    static uint32_t TriggerCode(uint32_t index) { return index * 2u + 1u; }
    // The smaller code goes into the high half, so (7, 6) and (6, 7) give the same key and a pair
    // has one entry whichever way round Bullet reports it.
    static uint64_t PairKey(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        // Widening must come before the shift, as shifting a 32-bit value by 32 is undefined.
        return (uint64_t(a) << 32) | b;
    }
    bool CodeOf(const btCollisionObject* o, uint32_t& code) const;
    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const;
    // Bullet asks an installed filter callback in place of its own group and mask test. A changed
    // answer does not by itself drop a pair already in Bullet's cache, so new layers or rules need
    // the proxies refreshed.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

    void ForgetPairs(uint32_t code);
    void ForgetBodyPairs(const BodyRec& b) {
        // The index is worked out from the address, so `b` must be the element inside `bodies` and
        // never a copy. Trigger codes are passed for all its colliders, whether or not they are
        // triggers at the moment.
        ForgetPairs(BodyCode(uint32_t(&b - bodies.data())));
        for (uint32_t ci : b.colliders) ForgetPairs(TriggerCode(ci));
    }

    void RefreshAllProxies();

    // ---- child lookup ----
    int ColliderOfChild(const BodyRec& b, int childIndex) const;
    int ColliderOfHit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const;
    void FillHit(RaycastHit& hit, const btCollisionObject* o, int collider) const;

    // Query filtering shared by rays and sweeps.
    struct QueryFilter {
        // Filtering takes two stages: ObjectPasses judges a whole Bullet object before the costly
        // test, and ColliderPasses then judges the collider that was hit.
        const Impl* impl = nullptr;
        uint32_t mask = kAllLayers;
        bool hitTriggers = true;
        int excludeBody = -1;  // wheel casts skip their own car
        bool ObjectPasses(const btCollisionObject* o) const {
            if (o->getUserIndex() == physics_detail::kKindTrigger) {
                if (!hitTriggers) return false;
                const ColliderRec& c = impl->colliders[o->getUserIndex2()];
                // Triggers of the excluded body are skipped as well, not just its solid shape. The
                // default of -1 matches no body.
                if (int(c.body) == excludeBody) return false;
                return (mask >> impl->LayerOf(c)) & 1u;
            }
            if (o->getUserIndex() != physics_detail::kKindBody) return false;
            const BodyRec& b = impl->bodies[o->getUserIndex2()];
            if (o->getUserIndex2() == excludeBody || !b.hasSolid) return false;
            // Only a rough test, since one body can mix layers. Colliders on layers 0 and 3 give
            // the union 1001, so a mask of 1000 lets the body through, and ColliderPasses must
            // still refuse a hit on the layer 0 part.
            return (b.layerUnion & mask) != 0;
        }
        bool ColliderPasses(int collider) const {
            // A negative index means the hit could not be tied to a collider; it is let through on
            // the strength of the object test alone.
            return collider < 0 || ((mask >> impl->LayerOf(impl->colliders[collider])) & 1u);
        }
    };

    struct RayCallback;
    static bool ExactBoxRay(const btVector3& from, const btVector3& to, const btTransform& frame,
                            const btVector3& half, btScalar& fraction, btVector3& normalWorld);

    static bool RefineOnBox(const btVector3& from, const btVector3& to, btCollisionWorld::LocalRayResult& r,
                            bool& normalInWorldSpace);
    struct SweepCallback;
    static bool SweepStaticMesh(const btCollisionObject* o, const BodyRec& g, const btConvexShape* shape,
                                const btTransform& from, const btTransform& to,
                                btCollisionWorld::ConvexResultCallback& result);
    // An explicit choice on the query wins over the world's setting; `global` counts only for
    // UseGlobal, and any value other than these two leaves triggers out.
    bool HitTriggers(QueryTriggerInteraction q, bool global) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
    }

    static std::vector<RaycastHit> NearestPerCollider(std::vector<RaycastHit> hits);
    bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
             bool all, RaycastHit* closest, std::vector<RaycastHit>* hits) const;
    bool Sweep(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
               const QueryFilter& filter, bool all, RaycastHit* closest, std::vector<RaycastHit>* hits) const;

    // ---- wheels ----
    bool CastWheel(BodyId self, WheelCollider& wheel, const Vector3& origin, const Vector3& direction,
                   float length, float sphereRadius, WheelGroundHit& out) override;
    // A wheel ray among the body's candidates; static meshes answer from the wheel's triangles.
    bool WheelRay(const BodyRec& b, WheelCollider& wheel, const Vector3& origin, const Vector3& direction,
                  float maxDistance, const QueryFilter& filter, RaycastHit* closest);
    // True when `o` is a static mesh and the ray was tested against its triangles around the wheel.
    bool RayOnGroundTriangles(const btCollisionObject* o, WheelCollider& wheel, RayCallback& cb);
    void GatherWheelCandidates(BodyRec& b, const Vector3& position, const Quaternion& rotation);
    // Bumped whenever a shape is built or goes, so that kept triangles never outlive their mesh.
    std::uint64_t shapeEpoch = 1;
    void ApplyGroundImpulse(BodyId ground, const Vector3& point, const Vector3& impulse) override;
    void StepWheels(BodyRec& b, float h);

    // ---- stepping ----
    void PreTick(float h, int tick);
    // Velocity of a world-space point on the body: linear plus angular crossed with the arm from
    // the centre of mass. Spin (0, 0, 2) at arm (1, 0, 0) adds (0, 2, 0). It uses the velocities
    // saved before the solver, because afterwards the impact has already been taken out of the
    // body's own.
    Vector3 TickVelocityAt(const BodyRec& b, const btVector3& p) const {
        if (b.type == BodyType::Static) return Vector3(0.0f);
        return physics_detail::ToGlm(b.tickLinear + b.tickAngular.cross(p - b.rb->getCenterOfMassPosition()));
    }

    // A trigger object stands for a single collider and names it directly, so `index` is ignored.
    // For a body, `index` is the compound child and has to be mapped to a collider.
    int ColliderOfPoint(const btCollisionObject* o, int index) const {
        if (o->getUserIndex() == physics_detail::kKindTrigger) return o->getUserIndex2();
        return ColliderOfChild(bodies[o->getUserIndex2()], index);
    }

    void EmitCollision(ContactEventType type, const PairState& st, const PairTouch* touch);
    void EmitTrigger(ContactEventType type, const PairState& st);
    void PostTick();
    void Step(float dt);
    void OptimizeFixedTree();
    float tickSeconds = 0.0f;  // of the tick being stepped
    int fixedTreeLeaves = 0;
};

}  // namespace engine
