/*
 * Puts the physics world's public calls on top of Bullet. A call looks up the record behind a
 * handle in the private Impl, changes the record, and passes the change to the btRigidBody or has
 * the body rebuilt from the record. Handles that no longer resolve make setters return quietly and
 * getters give a neutral value. Body and collider slots are recycled through free lists, and a
 * generation number raised on reuse keeps old handles from matching. Continuous forces gather in
 * the record for stepping, while impulses and velocity changes reach Bullet at once. Ray and
 * sphere queries pack their mask and trigger choice into a filter and leave the search to Impl.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr has to see its destructor.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravityValue = g;
    impl_->world.setGravity(ToBt(g));
    // Destroyed bodies leave their slot in the list with a null rb, so alive has to be tested
    // before the body is touched. Waking matters too: a sleeping body would otherwise stay where
    // it is under the new gravity.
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
    // Keeps at least one tick per step: 0 or a negative count becomes 1, and 40 becomes 16.
    impl_->subSteps = std::clamp(ticks, 1, 16);
}
int PhysicsWorld::subSteps() const {
    return impl_->subSteps;
}
void PhysicsWorld::SetSolverIterations(int iterations) {
    // Bullet's solver info is the one place this count is kept, and the getter reads it back from
    // there. 0 becomes 1 and 500 becomes 100.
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
    if (ignore) {
        // Both rows are written so that the table stays symmetric and the order of the arguments
        // doesn't matter. Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        impl_->collides[a] &= ~(1u << b);
        impl_->collides[b] &= ~(1u << a);
    } else {
        impl_->collides[a] |= 1u << b;
        impl_->collides[b] |= 1u << a;
    }
    // Existing proxies still carry the old rule after a change. Setting a pair to what it already
    // was skips the refresh.
    if (before != ignore) impl_->RefreshAllProxies();
}
// An out-of-range layer counts as not ignored here, whereas LayerCollisionMask gives it an empty
// mask.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !impl_->LayersCollide(a, b);
}
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? impl_->collides[layer] : 0u;
}

BodyId PhysicsWorld::CreateBody(BodyType type, const Vector3& position, const Quaternion& rotation,
                                void* owner, int layer) {
    Impl& m = *impl_;
    uint32_t index;
    // Takes the most recently freed slot first and grows the list when none is free, so an index
    // alone doesn't identify a body over time.
    if (!m.freeBodies.empty()) {
        index = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        index = uint32_t(m.bodies.size());
        m.bodies.emplace_back();
    }
    BodyRec& b = m.bodies[index];
    // The generation is read before the record is reset and then put back one higher. A slot last
    // used with generation 4 returns with 5, so handles from its former body no longer match.
    const uint32_t generation = b.generation + 1;
    b = BodyRec{};
    b.generation = generation;
    b.alive = true;
    b.type = type;
    b.owner = owner;
    b.layer = ValidLayer(layer) ? layer : 0;
    // The zero mass and placeholder shape are there just to construct the btRigidBody; RebuildBody
    // follows once the pose is set. With no motion state, poses are read from and written to the
    // body's world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m.placeholder, btVector3(0, 0, 0));
    b.rb = std::make_unique<btRigidBody>(info);
    // Kind and slot index travel with the Bullet object, so code holding just a collision object
    // can get back to the record.
    b.rb->setUserIndex(kKindBody);
    b.rb->setUserIndex2(int(index));
    b.rb->setWorldTransform(MakeTransform(position, glm::normalize(rotation)));
    m.RebuildBody(b);
    // Starts the previous pose at the creation pose, so GetInterpolatedPose gives that pose for
    // every t until a step or a move changes it.
    m.ObjectPose(b, b.prevPosition, b.prevRotation);
    return BodyId{index, generation};
}

// Destroys the body together with its colliders, whose handles go stale as well. The body leaves
// the world before its shapes are freed, because Bullet refers to objects and shapes by raw
// pointer.
void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRec* b = m.Body(id);
    if (!b) return;
    m.ForgetBodyPairs(*b);
    m.RemoveFromWorld(*b);
    // Loops over a copy, so the loop holds even if detaching edits b->wheels.
    for (WheelCollider* w : std::vector<WheelCollider*>(b->wheels)) Impl::DetachWheelSilently(*w);
    for (uint32_t ci : b->colliders) {
        ColliderRec& c = m.colliders[ci];
        c.trigger.reset();
        c.btShape.reset();
        c.meshInterface.reset();
        // The generation stays in the dead record, since AddCollider needs it to give the next
        // user of the slot a higher one.
        c.alive = false;
        c.shape = ColliderShape{};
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

// Disabling takes the body out of the world but frees nothing: the handle still resolves, which is
// what lets a later call enable it again. Repeating the current state does nothing.
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*b);
        b->rb->activate(true);
    } else {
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
// The world stores this pointer untyped. RaycastHit::rigidbody() casts it without a check, so code
// using that accessor needs the owner to be a Rigidbody or null.
void PhysicsWorld::SetBodyOwner(BodyId id, void* owner) {
    if (BodyRec* b = impl_->Body(id)) b->owner = owner;
}
BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->type : BodyType::Static;
}
void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type == type) return;
    b->type = type;
    // A target left by MovePose applies to a kinematic body, so it is dropped when the type
    // changes.
    b->kinematicMove = false;
    impl_->ForgetBodyPairs(*b);
    impl_->RebuildBody(*b);
    // Steps no longer track a static body's pose: it rests where it is now.
    if (type == BodyType::Static) impl_->ObjectPose(*b, b->prevPosition, b->prevRotation);
    b->rb->activate(true);
}
int PhysicsWorld::GetBodyLayer(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetBodyLayer(BodyId id, int layer) {
    BodyRec* b = impl_->Body(id);
    // An invalid layer leaves the body's layer as it was, unlike CreateBody, which falls back to
    // layer 0.
    if (!b || !ValidLayer(layer) || b->layer == layer) return;
    b->layer = layer;
    impl_->RebuildBody(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl_->Body(id);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // masses. Bullet takes zero mass to mean an immovable body.
    if (!b || !(mass > 0.0f)) return;
    b->mass = mass;
    impl_->RebuildBody(*b);
}
Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    return b ? b->com : Vector3(0.0f);
}
void PhysicsWorld::SetCenterOfMass(BodyId id, const Vector3& local) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    b->com = local;
    // Marks the centre as chosen by the caller. ResetCenterOfMass clears the mark and leaves the
    // value to RebuildBody.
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
void PhysicsWorld::SetInertiaTensor(BodyId id, const Vector3& inertia) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    // The floor applies per axis, so (2, 0, 3) becomes (2, 0.000001, 3). It keeps the inverse
    // inertia finite and positive.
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

Vector3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Vector3(0.0f);
    Vector3 p;
    Quaternion q;
    // Bullet's transform sits at the centre of mass, so the object's position has to be worked out
    // from it. GetRotation can read Bullet directly, because that shift doesn't turn the body.
    impl_->ObjectPose(*b, p, q);
    return p;
}
Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Quaternion(1, 0, 0, 0);
    return ToGlm(b->rb->getWorldTransform().getRotation());
}
// Teleports the body and cancels a pending MovePose. Callers wanting a kinematic body to travel to
// its target should use MovePose instead.
void PhysicsWorld::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    const Quaternion q = glm::normalize(rotation);
    b->kinematicMove = false;
    impl_->PlaceBody(*b, position, q);
    // The previous pose jumps along with the current one; otherwise interpolation would draw the
    // body sliding across the gap.
    b->prevPosition = position;
    b->prevRotation = q;
    // A kinematic body is left at rest after the jump. A dynamic body's velocity is not cleared
    // here.
    if (b->type == BodyType::Kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rb->activate(true);
}
void PhysicsWorld::MovePose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    // Just notes the target, so GetPosition keeps reporting the old pose for now. A second call
    // before the move is carried out replaces the first target.
    b->kinematicMove = true;
    b->moveToPos = position;
    b->moveToRot = glm::normalize(rotation);
}
// Blends from the previous pose at t = 0 to the current one at t = 1. With x going from 2 to 4, t
// = 0.25 gives 2.5. For a stale handle the output arguments are left untouched.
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
    // Static and kinematic bodies ignore velocities set from here; the same test guards the
    // angular velocity, force and torque calls.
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
Vector3 PhysicsWorld::GetPointVelocity(BodyId id, const Vector3& point) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Vector3(0.0f);
    // Despite its name, Bullet's call expects the offset from the centre of mass in world axes and
    // returns v + ω × r. With v = (10, 0, 0), ω = (0, 2, 0) and r = (0, 0, 1) the result is (12,
    // 0, 0).
    return ToGlm(b->rb->getVelocityInLocalPoint(ToBt(point) - b->rb->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b->force += force;
            break;
        case ForceMode::Acceleration:
            // Stored as newtons using the mass at the time of the call: 3 m/s² on 1200 kg adds
            // 3600 N, and a later SetMass doesn't rescale it.
            b->force += force * b->mass;
            break;
        case ForceMode::Impulse:
            // Changes the velocity straight away by impulse over mass, so 600 N·s on 1200 kg gives
            // 0.5 m/s.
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
        const Quaternion q = ToGlm(b->rb->getWorldTransform().getRotation());
        // The inertia is a diagonal in the body's own axes, so the vector is turned into them,
        // scaled and turned back. With inertia (1, 2, 3) and the body turned 90° about y, world
        // (1, 0, 0) becomes (3, 0, 0).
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
            // Adds to the spin directly, so the inertia plays no part.
            b->rb->setAngularVelocity(b->rb->getAngularVelocity() + ToBt(torque));
            break;
    }
    b->rb->activate(true);
}
void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& point, ForceMode mode) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // Lever arm from the centre of mass, in world axes. With r = (0, 0, 2), a force of (0, 100, 0)
    // adds a torque of (-200, 0, 0); a force through the centre adds none.
    const Vector3 r = point - ToGlm(b->rb->getCenterOfMassPosition());
    switch (mode) {
        case ForceMode::Force:
            b->force += force;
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
            // Multiplying by the mass makes the centre of mass change speed by exactly the given
            // vector. The spin that comes with it still depends on the inertia.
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
    // Without waking, a body asleep in mid-air would not start to fall when gravity is switched
    // on.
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
    // Bullet multiplies velocity by (1 - damping)^dt, so this conversion yields a decay of
    // exp(-drag * dt). Drag 0.5 becomes a damping of about 0.393 and leaves about 61% of the speed
    // after one second. setDamping takes both values together, so the angular one is passed again
    // unchanged.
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
    // A body that Bullet has marked as wanting to sleep, but not yet put to sleep, still counts as
    // awake.
    return b && b->type == BodyType::Dynamic && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = impl_->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // Cleared so that the body doesn't carry on with its old motion when something wakes it.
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

Bounds PhysicsWorld::GetBodyBounds(BodyId id) const {
    const BodyRec* b = impl_->Body(id);
    if (!b) return Bounds();
    // With no solid shape there is nothing to enclose, so the result is a box of zero size at the
    // object's position.
    if (!b->hasSolid) return Bounds(GetPosition(id), Vector3(0.0f));
    const btTransform& t = b->rb->getWorldTransform();
    // Starts inside out, so the first child shape sets both corners. Child transforms are relative
    // to Bullet's centre-of-mass frame, which is why the raw world transform is used here.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        btVector3 clo, chi;
        b->compound->getChildShape(i)->getAabb(t * b->compound->getChildTransform(i), clo, chi);
        lo.setMin(clo);
        hi.setMax(chi);
    }
    return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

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
    // The plain slot index is enough, since DestroyBody frees a body's colliders with it and no
    // collider outlives its body.
    c.body = bodyId.index;
    c.shape = shape;
    c.isTrigger = isTrigger;
    c.owner = owner;
    // -1 stands for having no valid layer of its own. The effective layer is resolved by LayerOf,
    // so read it through GetColliderLayer and not from the field.
    c.layer = ValidLayer(layer) ? layer : -1;
    // The shape must exist and the index must be in the body's list before RebuildBody runs.
    m.BuildShape(c);
    b->colliders.push_back(index);
    m.RebuildBody(*b);
    return ColliderId{index, generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& m = *impl_;
    ColliderRec* c = m.Collider(id);
    if (!c) return;
    BodyRec& b = m.bodies[c->body];
    // Trigger pairs are keyed by slot index without a generation, so pairs left behind would be
    // taken for those of the next collider in this slot.
    m.ForgetPairs(Impl::TriggerCode(id.index));
    // Bullet holds a raw pointer to the trigger object, so it has to leave the world before being
    // freed below.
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
    // Bullet's mesh interface reads the index array through a raw pointer, so both are held until
    // the function returns, after the rebuild.
    std::unique_ptr<btTriangleIndexVertexArray> oldMesh = std::move(c->meshInterface);
    std::vector<int> oldIndices = std::move(c->meshIndices);
    c->shape = shape;
    m.BuildShape(*c);
    m.RebuildBody(b);
}
// The reference points into the collider's record, which SetColliderShape overwrites and
// RemoveCollider resets; copy it to keep it. Stale handles share one default shape.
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
    // Overlaps have to be dropped while the collider is still a trigger, before the flag flips and
    // the body is rebuilt.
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
    // Starts from the object's frame, in which collider shapes are given, and not from the
    // centre-of-mass frame used in GetBodyBounds. As it doesn't go through the compound, it also
    // works for triggers and disabled colliders.
    c->btShape->getAabb(m.ObjectTransform(b) * m.ColliderLocal(*c), lo, hi);
    return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    // Settles the per-call trigger choice against the world's queriesHitTriggers setting, which is
    // what UseGlobal refers to.
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    return impl_->Ray(origin, direction, maxDistance, f, false, &hit, nullptr);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
    std::vector<RaycastHit> hits;
    // Here the flag is true and the results go to a list, where Raycast passes false and a single
    // hit. SphereCast and SphereCastAll differ in the same way.
    impl_->Ray(origin, direction, maxDistance, f, true, nullptr, &hits);
    return hits;
}
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    Impl::QueryFilter f;
    f.impl = impl_.get();
    f.mask = layerMask;
    f.hitTriggers = impl_->HitTriggers(triggers, queriesHitTriggers);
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

// Hands out the world's own list by reference, so its contents may change as the world steps on;
// copy what has to last longer.
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const {
    return impl_->collisionEvents;
}
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
    return impl_->triggerEvents;
}

void PhysicsWorld::AttachWheel(BodyId id, WheelCollider* wheel) {
    BodyRec* b = impl_->Body(id);
    if (!b || !wheel) return;
    // Attaching a wheel twice keeps one entry. The list doesn't own the wheel, so it must be
    // detached before it is destroyed or the pointer would dangle.
    if (std::find(b->wheels.begin(), b->wheels.end(), wheel) == b->wheels.end()) b->wheels.push_back(wheel);
    b->rb->activate(true);
}
void PhysicsWorld::DetachWheel(BodyId id, WheelCollider* wheel) {
    BodyRec* b = impl_->Body(id);
    if (!b) return;
    // Erases by value, so detaching a wheel that isn't on this body does nothing.
    b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), wheel), b->wheels.end());
}

}  // namespace engine
