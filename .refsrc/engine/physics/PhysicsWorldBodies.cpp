/*
 * Builds the Bullet side of each body and keeps it in step with the body and collider records.
 * RebuildBody is the centre of it: it takes the body out of the world, remakes hulls, centre of
 * mass, compound and mass, puts the pose back through PlaceBody, refreshes the triggers and adds
 * the body again. Bullet holds raw pointers to shapes and objects the records own, so an object
 * must leave the world before it is freed. The rigid body sits at the centre of mass, while poses
 * in the records' terms are those of the object; appliedCom is the offset between the two.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    for (uint32_t& m : collides) m = kAllLayers;
    world.setGravity(ToBt(gravityValue));
    // The world asks this object whether two proxies may pair, so it must outlive the pair cache's
    // use of it.
    world.getPairCache()->setOverlapFilterCallback(this);
    world.getSolverInfo().m_numIterations = 10;
    // Let the solver push resting stacks apart without adding energy.
    world.getSolverInfo().m_splitImpulse = true;
    // Only what moves gets its box refreshed each tick: static bodies and triggers sleep.
    world.setForceUpdateAllAabbs(false);
}

// Objects leave the world here, while the records that own them are still alive. Wheels are owned
// elsewhere and may outlive the world, so their pointers back to it are cleared.
PhysicsWorld::Impl::~Impl() {
    for (ColliderRec& c : colliders)
        if (c.trigger && c.triggerInWorld) world.removeCollisionObject(c.trigger.get());
    for (BodyRec& b : bodies) {
        for (WheelCollider* w : b.wheels) DetachWheelSilently(*w);
        if (b.rb && b.inWorld) world.removeRigidBody(b.rb.get());
    }
}

btTransform PhysicsWorld::Impl::ObjectTransform(const BodyRec& b) const {
    Vector3 p;
    Quaternion q;
    ObjectPose(b, p, q);
    return MakeTransform(p, q);
}

// Puts the object's origin at p by placing the rigid body at its centre of mass: with p = (0, 5,
// 0), no rotation and appliedCom = (0, -0.5, 0), the Bullet transform goes to y = 4.5. appliedCom
// must already hold the centre the compound was built around.
void PhysicsWorld::Impl::PlaceBody(BodyRec& b, const Vector3& p, const Quaternion& q) {
    const btTransform t = MakeTransform(p + q * b.appliedCom, q);
    b.rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one; left behind, a teleport would count as a very fast move.
    b.rb->setInterpolationWorldTransform(t);
    b.rb->updateInertiaTensor();
    // A sleeping or static body gets no box refresh from the tick, so without this queries would
    // still find it at the old place.
    if (b.inWorld) world.updateSingleAabb(b.rb.get());
    SyncTriggers(b);
}

void PhysicsWorld::Impl::SyncTriggers(BodyRec& b) {
    if (b.colliders.empty()) return;
    const btTransform object = ObjectTransform(b);
    for (uint32_t ci : b.colliders) {
        ColliderRec& c = colliders[ci];
        if (!c.trigger) continue;
        c.trigger->setWorldTransform(object * ColliderLocal(c));
        if (c.triggerInWorld) world.updateSingleAabb(c.trigger.get());
    }
}

// Makes the Bullet shape and volume from c.shape. Sizes are made positive and kept above a small
// minimum, so zero or negative input still gives a valid shape. A mesh without triangles leaves
// btShape null, which the other methods here skip. Triggers and compounds keep the raw shape
// pointer, so they must be refreshed after a call.
void PhysicsWorld::Impl::BuildShape(ColliderRec& c) {
    ++shapeEpoch;
    // The old shape goes first because it points into the mesh interface, which in turn points
    // into meshIndices.
    c.btShape.reset();
    c.meshInterface.reset();
    c.meshIndices.clear();
    const ColliderShape& s = c.shape;
    const BodyRec& b = bodies[c.body];
    switch (s.type) {
        case ShapeType::Box: {
            const Vector3 half = glm::max(glm::abs(s.size) * 0.5f, Vector3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box, so it may take at most half the smallest half
            // extent: a plate with half thickness 0.01 gets 0.005 and not 0.04.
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
            // Bullet wants the length between the cap centres, not the full height: height 2 with
            // radius 0.5 gives 1. A height below the diameter gives 0, which is a sphere.
            const float cyl = std::max(std::fabs(s.height) - 2.0f * r, 0.0f);
            if (s.direction == 0)
                c.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (s.direction == 2)
                c.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                c.btShape = std::make_unique<btCapsuleShape>(r, cyl);
            c.volume =
                std::numbers::pi_v<float> * r * r * cyl + 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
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
            // The bounding box stands in for the mesh's true volume; the floor keeps a flat mesh
            // from weighing nothing in the averages.
            c.volume = std::max(ext.x * ext.y * ext.z, 1e-6f);
            if (b.type == BodyType::Dynamic) {
                // Moving bodies cannot carry a concave mesh: use its convex hull.
                auto hull = std::make_unique<btConvexHullShape>(&m.vertices[0].x, int(m.vertices.size()),
                                                                int(sizeof(Vector3)));
                hull->setMargin(0.01f);
                c.btShape = std::move(hull);
                break;
            }
            // A trailing partial triangle is dropped: 7 indices make 2 triangles.
            const size_t triangles = m.indices.size() / 3;
            c.meshIndices.reserve(triangles * 3);
            for (size_t i = 0; i < triangles * 3; ++i) {
                const uint32_t index = m.indices[i];
                // An index past the last vertex becomes 0, so Bullet never reads outside the
                // vertex array.
                c.meshIndices.push_back(index < m.vertices.size() ? int(index) : 0);
            }
            // The interface copies nothing. It reads c.meshIndices and the mesh's own vertices, so
            // neither may be changed or freed while this shape lives.
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                int(triangles), c.meshIndices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
                const_cast<float*>(&m.vertices[0].x), int(sizeof(Vector3)));
            c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
            break;
        }
    }
    // The index comes from the address, so c must be an element of colliders and not a copy.
    if (c.btShape) c.btShape->setUserIndex(int(&c - colliders.data()));
}

// Averages the centres of enabled solid colliders by volume: volume 1 at x = 0 and volume 3 at x =
// 2 give x = 1.5. With no such collider the centre is the object's origin.
Vector3 PhysicsWorld::Impl::AutoCenterOfMass(const BodyRec& b) const {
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

// Shares the mass out by volume, turns each collider's moments into the body frame and shifts them
// to the centre of mass. It reads b.com, so the centre must be settled before the call.
Vector3 PhysicsWorld::Impl::AutoInertia(const BodyRec& b) const {
    float volume = 0.0f;
    for (uint32_t ci : b.colliders) {
        const ColliderRec& c = colliders[ci];
        if (!c.isTrigger && c.enabled && c.btShape) volume += c.volume;
    }
    if (volume <= 0.0f) return Vector3(b.mass * 0.4f * 0.25f);  // a small sphere's
    glm::mat3 tensor(0.0f);
    for (uint32_t ci : b.colliders) {
        const ColliderRec& c = colliders[ci];
        if (c.isTrigger || !c.enabled || !c.btShape) continue;
        const float m = b.mass * c.volume / volume;
        btVector3 local(0, 0, 0);
        // Bullet's concave shapes give no usable inertia, so the solid box formula is used on
        // their bounds.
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
        tensor += r * diag * glm::transpose(r);
        const Vector3 d = c.shape.center - b.com;
        // Parallel axis theorem: a part of mass 2 lying 3 along x from the centre adds 18 to the y
        // and z moments and nothing to x.
        tensor += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    // Bullet takes three moments, so only the diagonal is passed on; the floor keeps their
    // inverses finite.
    return glm::max(Vector3(tensor[0][0], tensor[1][1], tensor[2][2]), Vector3(1e-6f));
}

// Rebuilds the compound, mass properties and world membership of a body after any change to
// its colliders, centre of mass, mass or type. The object pose stays where it is.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    Vector3 pos;
    Quaternion rot;
    // Read before appliedCom changes, because PlaceBody below has to restore this same object pose
    // around the new centre.
    ObjectPose(b, pos, rot);
    const bool wasInWorld = b.inWorld;
    if (wasInWorld) RemoveFromWorld(b);

    for (uint32_t ci : b.colliders) {
        ColliderRec& c = colliders[ci];
        // A change of body type switches a mesh between convex hull and triangle form; other
        // shapes serve both.
        const bool wantHull = c.shape.type == ShapeType::Mesh && b.type == BodyType::Dynamic;
        const bool hasHull = c.btShape && c.btShape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
        if (c.shape.type == ShapeType::Mesh && wantHull != hasHull) BuildShape(c);
    }
    if (!b.comExplicit) b.com = AutoCenterOfMass(b);
    b.appliedCom = b.com;

    // This frees the old compound while the rigid body still points to it, so nothing may use the
    // body's shape until setCollisionShape below.
    b.compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
    b.childToCollider.clear();
    b.layerUnion = 0;
    for (uint32_t ci : b.colliders) {
        ColliderRec& c = colliders[ci];
        if (c.isTrigger || !c.enabled || !c.btShape) continue;
        btTransform local = ColliderLocal(c);
        // The compound's origin is the centre of mass, so children shift by it. Child i belongs to
        // collider childToCollider[i], which holds only while both lists are filled together.
        local.setOrigin(local.getOrigin() - ToBt(b.com));
        b.compound->addChildShape(local, c.btShape.get());
        b.childToCollider.push_back(ci);
        b.layerUnion |= 1u << LayerOf(c);
    }
    b.hasSolid = !b.childToCollider.empty();
    b.rb->setCollisionShape(b.hasSolid ? static_cast<btCollisionShape*>(b.compound.get()) : &placeholder);

    int flags = b.rb->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Dynamic) {
        if (!b.inertiaExplicit) b.inertia = AutoInertia(b);
        // Bullet reads zero mass as static, hence the floor.
        b.rb->setMassProps(std::max(b.mass, 1e-6f), ToBt(b.inertia));
    } else {
        b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    // Written after setMassProps, which marks a zero-mass body static by itself; a kinematic body
    // must not keep that flag.
    b.rb->setCollisionFlags(flags);
    // Bullet scales velocity by (1 - damping)^dt, so this form leaves exp(-drag * dt): drag 1 over
    // 0.02 s keeps about 98%. Negative drag counts as 0.
    b.rb->setDamping(1.0f - std::exp(-std::max(b.drag, 0.0f)),
                     1.0f - std::exp(-std::max(b.angularDrag, 0.0f)));
    b.rb->setSleepingThresholds(b.sleepLinear, b.sleepAngular);
    // setGravity multiplies by the current mass, so it has to follow setMassProps.
    ApplyGravity(b);
    if (b.type == BodyType::Kinematic) {
        // Forced, because the ordinary setter does not replace DISABLE_DEACTIVATION once it is
        // set.
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.rb->getActivationState() == DISABLE_DEACTIVATION) {
        b.rb->forceActivationState(ACTIVE_TAG);
    }
    UpdateContinuous(b);
    PlaceBody(b, pos, rot);

    // The body is out of the world here, so this only prepares the trigger objects; AddToWorld
    // inserts them.
    for (uint32_t ci : b.colliders) UpdateTriggerObject(colliders[ci]);
    if (wasInWorld || b.enabled) AddToWorld(b);
    // Re-adding drops the cached contacts; a sleeping body would not find them again.
    if (b.type == BodyType::Dynamic && b.inWorld) b.rb->activate(true);
}

// Bullet sweeps only convex bodies, and ours are compounds (that is how the centre of mass
// moves), so fast bodies get our own sweep after each tick (ContinuousPass). It starts once a
// tick moves the body further than half its thinnest child.
void PhysicsWorld::Impl::UpdateContinuous(BodyRec& b) {
    b.rb->setCcdMotionThreshold(0.0f);
    b.ccdThreshold = 0.0f;
    if (!b.continuous || !b.hasSolid || b.type != BodyType::Dynamic) return;
    float thinnest = std::numeric_limits<float>::max();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        // Measured along the child's own axes, so its rotation in the compound does not matter. A
        // plate 0.2 thick has half extent 0.1 and gets a threshold of 0.05.
        b.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        thinnest = std::min({thinnest, half.x(), half.y(), half.z()});
    }
    b.ccdThreshold = std::max(0.5f * thinnest, 0.005f);
}

// A body without gravity keeps its own zero gravity when the world re-adds it.
void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
    int flags = b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    b.rb->setFlags(flags);
    b.rb->setGravity(b.useGravity ? ToBt(gravityValue) : btVector3(0, 0, 0));
}

// Creates, refreshes or drops the collider's trigger object. One already in the world is taken out
// and added again, since Bullet fixes its layer and mask on insertion.
void PhysicsWorld::Impl::UpdateTriggerObject(ColliderRec& c) {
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
    c.trigger->setUserIndex2(int(&c - colliders.data()));
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Triggers of dynamic bodies are kinematic too: SyncTriggers places them, the solver does not.
    flags |= b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT;
    c.trigger->setCollisionFlags(flags);
    // A static trigger never moves: asleep, the world leaves its box alone (it still meets what
    // moves through it). Triggers that move with their body stay awake.
    c.trigger->forceActivationState(b.type == BodyType::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    c.trigger->setWorldTransform(ObjectTransform(b) * ColliderLocal(c));
    if (b.inWorld) {
        const int layer = LayerOf(c);
        // The cast keeps the bits, so layer 31 becomes a negative int but still a single bit.
        world.addCollisionObject(c.trigger.get(), int(1u << layer), int(collides[layer]));
        c.triggerInWorld = true;
    }
}

void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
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

void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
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

// Clears only the wheel's side and leaves the body's wheel list alone, so a caller can loop over
// that list while detaching.
void PhysicsWorld::Impl::DetachWheelSilently(WheelCollider& w) {
    w.world_ = nullptr;
    w.body_ = {};
    w.grounded_ = false;
}

}  // namespace engine
