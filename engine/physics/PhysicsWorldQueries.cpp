#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/WheelCollider.h"

namespace engine {

using namespace physics_detail;

int PhysicsWorld::Impl::ColliderOfChild(const BodyRec& b, int childIndex) const {
    if (b.childToCollider.empty()) return -1;
    if (b.childToCollider.size() == 1) return int(b.childToCollider[0]);
    if (childIndex >= 0 && size_t(childIndex) < b.childToCollider.size())
        return int(b.childToCollider[childIndex]);
    return int(b.childToCollider[0]);
}

// The collider behind a query hit on an object.
int PhysicsWorld::Impl::ColliderOfHit(const btCollisionObject* o,
                                      const btCollisionWorld::LocalShapeInfo* info) const {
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

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const btCollisionObject* o, int collider) const {
    const uint32_t bodyIndex =
        o->getUserIndex() == kKindTrigger ? colliders[o->getUserIndex2()].body : uint32_t(o->getUserIndex2());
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

struct PhysicsWorld::Impl::RayCallback : public btCollisionWorld::RayResultCallback {
    // From `origin` along `direction` for `maxDistance` (capped at kMaxQueryDistance); false when
    // that makes no ray (no direction, no distance).
    bool Aim(const Vector3& origin, const Vector3& direction, float maxDistance) {
        const float len = glm::length(direction);
        if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
        length = std::min(maxDistance, kMaxQueryDistance);
        from = ToBt(origin);
        to = ToBt(origin + direction / len * length);
        return true;
    }
    QueryFilter filter;
    btVector3 from, to;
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
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = i;
            self->TryBox(o, o->getWorldTransform() * compound->getChildTransform(i),
                         static_cast<const btBoxShape*>(child), &info);
        }
        return others;
    }
    void TryBox(const btCollisionObject* o, const btTransform& frame, const btBoxShape* box,
                btCollisionWorld::LocalShapeInfo* info) {
        btScalar fraction;
        btVector3 normal;
        if (!ExactBoxRay(from, to, frame, box->getHalfExtentsWithMargin(), fraction, normal)) return;
        if (!all && fraction >= m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(o, info, normal, fraction);
        Add(r, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (!RefineOnBox(from, to, r, normalInWorldSpace)) return m_closestHitFraction;
        return Add(r, normalInWorldSpace);
    }
    btScalar Add(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
        const int collider = filter.impl->ColliderOfHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.ColliderPasses(collider)) return m_closestHitFraction;
        RaycastHit hit;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
        hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
        hit.distance = r.m_hitFraction * length;
        filter.impl->FillHit(hit, r.m_collisionObject, collider);
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        closest = hit;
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
bool PhysicsWorld::Impl::ExactBoxRay(const btVector3& from, const btVector3& to, const btTransform& frame,
                                     const btVector3& half, btScalar& fraction, btVector3& normalWorld) {
    const btTransform toLocal = frame.inverse();
    const btVector3 a = toLocal * from;
    const btVector3 d = toLocal * to - a;
    btScalar enter = 0.0f, leave = 1.0f;
    int axis = -1;
    btScalar sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar faceSign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 normal(0.0f, 0.0f, 0.0f);
    normal[axis] = sign;
    fraction = enter;
    normalWorld = frame.getBasis() * normal;
    return true;
}

// A hit Bullet found on a box inside a compound that also holds other shapes: put exactly
// where the ray meets the box. False when the exact test misses it.
bool PhysicsWorld::Impl::RefineOnBox(const btVector3& from, const btVector3& to,
                                     btCollisionWorld::LocalRayResult& r, bool& normalInWorldSpace) {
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
    normalInWorldSpace = true;
    return true;
}

namespace {

// The cast test of a swept box or sphere against one static mesh, as the world's sweep makes it,
// except that a triangle the shape passes wholly on one side of (its plane never comes within reach
// of the shape at any moment of the sweep) is not cast against: no cast could hit it. Most
// triangles near a car are such (the road under its floor, the terrain under the road, the barrier
// walls beside it), and so is the road under the self-driving car's look ahead.
class MeshSweep final : public btTriangleConvexcastCallback {
public:
    MeshSweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
              const btTransform& meshToWorld, btScalar margin, btCollisionWorld::ConvexResultCallback& result,
              const btCollisionObject* object)
        : btTriangleConvexcastCallback(shape, from, to, meshToWorld, margin),
          result_(result),
          object_(object) {
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            sphere_ = static_cast<const btSphereShape*>(shape)->getRadius();
        else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            half_ = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        else
            return;
        const btTransform toMesh = meshToWorld.inverse();
        const btTransform a = toMesh * from, b = toMesh * to;
        fromCentre_ = a.getOrigin();
        toCentre_ = b.getOrigin();
        fromBasis_ = a.getBasis();
        toBasis_ = b.getBasis();
        // Between its two poses a box turns about one axis at an even rate: a corner leaves the
        // straight line between its two places by at most the arc's sagitta. The dot of the two
        // rotations is the cosine of half the turn.
        const btScalar halfTurnCos =
            std::min(std::abs(from.getRotation().dot(to.getRotation())), btScalar(1));
        reach_ = half_.length() * (1 - halfTurnCos) + margin + kClearance;
        culls_ = true;
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (culls_ && Clear(triangle)) return;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (fraction > result_.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult r(object_, &info, normal, point, fraction);
        return result_.addSingleResult(r, true);
    }

private:
    // Far more than the cast's own tolerance (a millimetre).
    static constexpr btScalar kClearance = btScalar(0.02);

    bool Clear(const btVector3* t) const {
        btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
        const btScalar length = n.length();
        if (!(length > btScalar(1e-9))) return false;
        n /= length;
        const btScalar sa = n.dot(fromCentre_ - t[0]), sb = n.dot(toCentre_ - t[0]);
        const btScalar ra = Radius(fromBasis_, n), rb = Radius(toBasis_, n);
        return std::min(sa - ra, sb - rb) > reach_ || std::max(sa + ra, sb + rb) < -reach_;
    }
    // The shape's half depth along n.
    btScalar Radius(const btMatrix3x3& basis, const btVector3& n) const {
        if (sphere_ > 0) return sphere_;
        const btVector3 local = n * basis;
        return std::abs(local.x()) * half_.x() + std::abs(local.y()) * half_.y() +
               std::abs(local.z()) * half_.z();
    }

    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject* object_;
    bool culls_ = false;
    btScalar sphere_ = 0;  // a sphere's radius; 0 for a box
    btVector3 fromCentre_, toCentre_, half_{0, 0, 0};
    btMatrix3x3 fromBasis_, toBasis_;
    btScalar reach_ = 0;
};

}  // namespace

// What the world's sweep does with a static body of one mesh, done here so that the swept shape
// can pass over the triangles it stays clear of. False for any other object: the world sweeps it.
bool PhysicsWorld::Impl::SweepStaticMesh(const btCollisionObject* o, const BodyRec& g,
                                         const btConvexShape* shape, const btTransform& from,
                                         const btTransform& to,
                                         btCollisionWorld::ConvexResultCallback& result) {
    if (g.type != BodyType::Static || !g.compound || g.compound->getNumChildShapes() != 1) return false;
    const btCollisionShape* child = g.compound->getChildShape(0);
    if (child->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(child);
    const btTransform meshToWorld = o->getWorldTransform() * g.compound->getChildTransform(0);
    const btTransform toMesh = meshToWorld.inverse();
    MeshSweep sweep(shape, from, to, meshToWorld, mesh->getMargin(), result, o);
    sweep.m_hitFraction = result.m_closestHitFraction;
    sweep.m_allowedPenetration = 0;
    btVector3 lo, hi;
    shape->getAabb(btTransform(toMesh.getBasis() * to.getBasis()), lo, hi);
    // The tree walk changes nothing; Bullet only lacks the const.
    const_cast<btBvhTriangleMeshShape*>(mesh)->performConvexcast(&sweep, toMesh * from.getOrigin(),
                                                                 toMesh * to.getOrigin(), lo, hi);
    return true;
}

struct PhysicsWorld::Impl::SweepCallback : public btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    bool all = false;
    bool found = false;
    std::vector<RaycastHit> hits;
    RaycastHit closest;
    float length = 0.0f;
    const btConvexShape* shape = nullptr;
    btTransform from, to;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        // A static mesh is swept here, where the sphere can skip the triangles it passes clear of.
        if (o->getUserIndex() != kKindBody) return true;
        auto& result = const_cast<SweepCallback&>(*this);
        return !SweepStaticMesh(o, filter.impl->bodies[o->getUserIndex2()], shape, from, to, result);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int collider = filter.impl->ColliderOfHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.ColliderPasses(collider)) return m_closestHitFraction;
        RaycastHit hit;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
        hit.point = ToGlm(r.m_hitPointLocal);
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

std::vector<RaycastHit> PhysicsWorld::Impl::NearestPerCollider(std::vector<RaycastHit> hits) {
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

bool PhysicsWorld::Impl::Ray(const Vector3& origin, const Vector3& direction, float maxDistance,
                             const QueryFilter& filter, bool all, RaycastHit* closest,
                             std::vector<RaycastHit>* hits) const {
    RayCallback cb;
    cb.filter = filter;
    if (!cb.Aim(origin, direction, maxDistance)) return false;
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

bool PhysicsWorld::Impl::Sweep(const Vector3& origin, float radius, const Vector3& direction,
                               float maxDistance, const QueryFilter& filter, bool all, RaycastHit* closest,
                               std::vector<RaycastHit>* hits) const {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.filter = filter;
    cb.length = dist;
    cb.all = all;
    cb.shape = &sphere;
    cb.from = MakeTransform(origin, Quaternion(1, 0, 0, 0));
    cb.to = MakeTransform(origin + direction / len * dist, Quaternion(1, 0, 0, 0));
    world.convexSweepTest(&sphere, cb.from, cb.to, cb);
    if (all) {
        *hits = NearestPerCollider(std::move(cb.hits));
        return !hits->empty();
    }
    if (!cb.found) return false;
    *closest = cb.closest;
    return true;
}

namespace {

struct ProxyCollector : public btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
};

struct TriangleCollector : public btTriangleCallback {
    WheelCollider::GroundTriangles* cache = nullptr;
    void processTriangle(btVector3* triangle, int part, int index) override {
        for (int i = 0; i < 3; ++i) cache->corners.push_back(ToGlm(triangle[i]));
        const Vector3 a = ToGlm(triangle[0]), b = ToGlm(triangle[1]), c = ToGlm(triangle[2]);
        cache->bounds.push_back(glm::min(a, glm::min(b, c)) - Vector3(0.01f));
        cache->bounds.push_back(glm::max(a, glm::max(b, c)) + Vector3(0.01f));
        cache->parts.push_back(part);
        cache->triangles.push_back(index);
    }
};

// Reports a triangle hit to the ray's callback as Bullet's own walk over a mesh does.
struct MeshRayBridge : public btTriangleRaycastCallback {
    MeshRayBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                  const btCollisionObject* object, const btTransform& meshToWorld)
        : btTriangleRaycastCallback(from, to, result.m_flags),
          result_(result),
          object_(object),
          meshToWorld_(meshToWorld) {}
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        btCollisionWorld::LocalRayResult r(object_, &info, meshToWorld_.getBasis() * normalLocal, fraction);
        return result_.addSingleResult(r, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject* object_;
    btTransform meshToWorld_;
};

// The margin the triangles are gathered with around a wheel's ray: a car at 200 km/h crosses it in
// a few steps.
constexpr float kGroundTriangleMargin = 1.5f;

}  // namespace

// One broadphase query for all the wheels' rays of a body: their common box.
void PhysicsWorld::Impl::GatherWheelCandidates(BodyRec& b, const Vector3& position,
                                               const Quaternion& rotation) {
    b.wheelCandidates.clear();
    b.wheelCandidatesValid = false;
    const Vector3 down = rotation * Vector3(0.0f, -1.0f, 0.0f);
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const WheelCollider* w : b.wheels) {
        if (w->castMode == WheelCastMode::Sphere) return;  // sweeps keep their own query
        const Vector3 origin = position + rotation * w->bodyPoint_;
        const float length = std::max(w->suspensionDistance, 0.0f) + w->radius;
        const Vector3 end = origin + down * std::max(length, 1e-4f);
        lo = glm::min(lo, glm::min(origin, end));
        hi = glm::max(hi, glm::max(origin, end));
    }
    if (b.wheels.empty()) return;
    const Vector3 pad(0.05f);
    ProxyCollector collector;
    collector.out = &b.wheelCandidates;
    broadphase.aabbTest(ToBt(lo - pad), ToBt(hi + pad), collector);
    b.wheelCandidatesValid = true;
}

bool PhysicsWorld::Impl::WheelRay(const BodyRec& b, WheelCollider& wheel, const Vector3& origin,
                                  const Vector3& direction, float maxDistance, const QueryFilter& filter,
                                  RaycastHit* closest) {
    RayCallback cb;
    cb.filter = filter;
    if (!cb.Aim(origin, direction, maxDistance)) return false;
    // What the world's ray test does with each object its ray crosses, over the objects near all
    // the wheels' rays: a superset of those, so the same closest hit.
    const btTransform from(btQuaternion::getIdentity(), cb.from), to(btQuaternion::getIdentity(), cb.to);
    for (btBroadphaseProxy* proxy : b.wheelCandidates) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        if (!cb.needsCollision(proxy)) continue;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (RayOnGroundTriangles(o, wheel, cb)) continue;
        btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    if (!cb.hasHit()) return false;
    *closest = cb.closest;
    return true;
}

// A static body of one mesh: the ray meets the triangles the wheel keeps for it, gathered by the
// mesh's own tree for a box around the ray. Any triangle the tree's ray walk would report lies in
// that box, and the walks go through the tree in the same order, so the hit is the one the walk
// would find.
bool PhysicsWorld::Impl::RayOnGroundTriangles(const btCollisionObject* o, WheelCollider& wheel,
                                              RayCallback& cb) {
    if (o->getUserIndex() != kKindBody) return false;
    const BodyRec& g = bodies[o->getUserIndex2()];
    if (g.type != BodyType::Static || !g.compound || g.compound->getNumChildShapes() != 1) return false;
    const btCollisionShape* child = g.compound->getChildShape(0);
    if (child->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(child);
    const btTransform meshToWorld = o->getWorldTransform() * g.compound->getChildTransform(0);
    const btTransform toMesh = meshToWorld.inverse();
    const btVector3 from = toMesh * cb.from, to = toMesh * cb.to;
    const Vector3 rayLo = glm::min(ToGlm(from), ToGlm(to)), rayHi = glm::max(ToGlm(from), ToGlm(to));

    WheelCollider::GroundTriangles* cache = nullptr;
    for (WheelCollider::GroundTriangles& t : wheel.groundTriangles_)
        if (t.object == o) cache = &t;
    if (!cache) cache = &wheel.groundTriangles_.emplace_back();
    const bool inside = glm::all(glm::greaterThanEqual(rayLo, cache->boxMin)) &&
                        glm::all(glm::lessThanEqual(rayHi, cache->boxMax));
    if (cache->object != o || cache->shape != mesh || cache->epoch != shapeEpoch || !inside) {
        cache->object = o;
        cache->shape = mesh;
        cache->epoch = shapeEpoch;
        cache->boxMin = rayLo - Vector3(kGroundTriangleMargin);
        cache->boxMax = rayHi + Vector3(kGroundTriangleMargin);
        cache->corners.clear();
        cache->bounds.clear();
        cache->parts.clear();
        cache->triangles.clear();
        TriangleCollector collector;
        collector.cache = cache;
        mesh->processAllTriangles(&collector, ToBt(cache->boxMin), ToBt(cache->boxMax));
    }
    MeshRayBridge bridge(from, to, cb, o, meshToWorld);
    bridge.m_hitFraction = cb.m_closestHitFraction;
    for (std::size_t i = 0; i < cache->triangles.size(); ++i) {
        // A triangle whose box the ray's misses cannot be hit (the box spares the hit test's
        // tolerance at the edges).
        const Vector3& tlo = cache->bounds[2 * i];
        const Vector3& thi = cache->bounds[2 * i + 1];
        if (rayHi.x < tlo.x || rayLo.x > thi.x || rayHi.y < tlo.y || rayLo.y > thi.y || rayHi.z < tlo.z ||
            rayLo.z > thi.z)
            continue;
        btVector3 corners[3] = {ToBt(cache->corners[3 * i]), ToBt(cache->corners[3 * i + 1]),
                                ToBt(cache->corners[3 * i + 2])};
        bridge.processTriangle(corners, cache->parts[i], cache->triangles[i]);
    }
    return true;
}

bool PhysicsWorld::Impl::CastWheel(BodyId self, WheelCollider& wheel, const Vector3& origin,
                                   const Vector3& direction, float length, float sphereRadius,
                                   WheelGroundHit& out) {
    const BodyRec* me = Body(self);
    if (!me) return false;
    QueryFilter filter;
    filter.impl = this;
    filter.mask = collides[me->layer];
    filter.hitTriggers = false;
    filter.excludeBody = int(self.index);
    RaycastHit hit;
    bool found = false;
    if (sphereRadius > 0.0f)
        found = Sweep(origin, sphereRadius, direction, length, filter, false, &hit, nullptr);
    else if (me->wheelCandidatesValid)
        found = WheelRay(*me, wheel, origin, direction, length, filter, &hit);
    else
        found = Ray(origin, direction, length, filter, false, &hit, nullptr);
    if (!found) return false;
    const BodyRec& g = bodies[hit.bodyId.index];
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.dynamic = g.type == BodyType::Dynamic;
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

void PhysicsWorld::Impl::ApplyGroundImpulse(BodyId ground, const Vector3& point, const Vector3& impulse) {
    BodyRec* g = Body(ground);
    if (!g || g->type != BodyType::Dynamic) return;
    g->rb->activate(true);
    g->rb->applyImpulse(ToBt(impulse), ToBt(point) - g->rb->getCenterOfMassPosition());
}

}  // namespace engine
