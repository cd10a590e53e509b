#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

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

struct PhysicsWorld::Impl::SweepCallback : public btCollisionWorld::ConvexResultCallback {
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
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    RayCallback cb;
    cb.filter = filter;
    cb.from = ToBt(origin);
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

bool PhysicsWorld::Impl::CastWheel(BodyId self, const Vector3& origin, const Vector3& direction, float length,
                                   float sphereRadius, WheelGroundHit& out) {
    const BodyRec* me = Body(self);
    if (!me) return false;
    QueryFilter filter;
    filter.impl = this;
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
