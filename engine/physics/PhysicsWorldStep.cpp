/*
 * Advances the physics by dt in subSteps equal ticks and queues the collision and trigger events
 * that arise. A tick first prepares the bodies (kinematic targets, wheels, forces, a snapshot of
 * pose and velocity), lets Bullet solve, pulls back fast bodies that ran into something, then
 * compares the touching pairs with those remembered in pairs to find what began or ended. The
 * order matters, since the pull-back sweeps from the snapshot taken before the solve. A pair is
 * keyed by two codes, each an index doubled, with the lowest bit set for a trigger.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/physics/WheelCollider.h"

namespace engine {

using namespace physics_detail;

// Finds how far along the tick's motion a swept child first runs into another body. Only the
// fraction is kept, in m_closestHitFraction: the caller needs the moment of impact, not what was
// hit.
struct PhysicsWorld::Impl::ContinuousCallback : public btCollisionWorld::ConvexResultCallback {
    const Impl* impl = nullptr;
    const btCollisionObject* self = nullptr;
    btVector3 motion;  // this tick's
    float tick = 0.0f;
    const btConvexShape* shape = nullptr;  // the child being swept, and its poses
    btTransform from, to;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || o->getUserIndex() != kKindBody) return false;
        if (!impl->ShouldPair(self, o)) return false;
        // A dynamic body moving along with this one is the solver's: swept as if it stood still,
        // it would be found at once and this body put back every tick, the pair held there at
        // full speed (two cars that met in a lane stayed locked together, wheels in the air).
        const BodyRec& other = impl->bodies[o->getUserIndex2()];
        // Compares how far the other body travels along this one's motion with half of that
        // motion. With a motion of 1 m in a tick of 0.02 s, another body at 30 m/s the same way
        // covers 0.6 m and is skipped, while one at 20 m/s covers 0.4 m and is swept against.
        if (other.type == BodyType::Dynamic &&
            other.rb->getLinearVelocity().dot(motion) * tick > 0.5f * motion.length2())
            return false;
        // A static mesh is swept here, where the box can skip the triangles it passes clear of.
        auto& result = const_cast<ContinuousCallback&>(*this);
        // When the mesh has been swept already, its hits have reached addSingleResult through
        // result, so false keeps the world from sweeping the same object again.
        return !impl->SweepStaticMesh(o, other, shape, from, to, result);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Only what the body runs into; sliding along or moving away is the solver's business.
        if (n.dot(motion) >= -1e-4f * motion.length()) return m_closestHitFraction;
        // A rejected hit leaves the fraction as it was, so a grazed surface does not hide a real
        // obstacle further along.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Sweeps each convex child of a fast body from its pose before the solve to its pose after it, and
// moves the body back to the earliest impact. The velocity is left alone, because the next tick's
// solver needs it to resolve the contact.
void PhysicsWorld::Impl::ContinuousPass() {
    for (BodyRec& b : bodies) {
        if (!b.alive || !b.inWorld || b.ccdThreshold <= 0.0f || !b.rb->isActive()) continue;
        const btTransform start = b.tickStart;
        const btTransform end = b.rb->getWorldTransform();
        const btVector3 motion = end.getOrigin() - start.getOrigin();
        if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) continue;
        float first = 1.0f;
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            const btCollisionShape* shape = b.compound->getChildShape(i);
            if (!shape->isConvex()) continue;
            ContinuousCallback cb;
            cb.impl = this;
            cb.tick = tickSeconds;
            cb.self = b.rb.get();
            cb.motion = motion;
            // Starting from the earliest impact of the children before it, a child can only bring
            // the result forward.
            cb.m_closestHitFraction = first;
            const btTransform& local = b.compound->getChildTransform(i);
            cb.shape = static_cast<const btConvexShape*>(shape);
            cb.from = start * local;
            cb.to = end * local;
            world.convexSweepTest(cb.shape, cb.from, cb.to, cb);
            first = std::min(first, float(cb.m_closestHitFraction));
        }
        if (first >= 1.0f) continue;
        // Back to the moment of impact and a centimetre on: the next tick finds the body just
        // inside the obstacle, an ordinary contact whose speed the solver takes off. (Stopping
        // short would leave a gap some detectors never report, and the body would hang there
        // at full speed.)
        const float f = std::min(first + kContinuousOverlap / motion.length(), 1.0f);
        // Position and rotation are taken at the same fraction f, so the pose lies on the path of
        // the tick. With a motion of 2 m, an impact at 0.4 and an overlap of 0.01 m, f is 0.405
        // and the body ends 0.81 m along. The division is sound because motion is longer than a
        // positive threshold here.
        btTransform at;
        at.setOrigin(start.getOrigin().lerp(end.getOrigin(), f));
        at.setRotation(start.getRotation().slerp(end.getRotation(), f));
        b.rb->setWorldTransform(at);
        // The pose is changed outside Bullet's own step, so what depends on it must follow by
        // hand: the interpolation pose, the world inertia tensor, which turns with the body, the
        // broadphase box and the body's triggers.
        b.rb->setInterpolationWorldTransform(at);
        b.rb->updateInertiaTensor();
        world.updateSingleAabb(b.rb.get());
        SyncTriggers(b);
    }
}

// Turns an object into the code used in pair keys; false for an object that is neither body nor
// trigger, whose manifolds PostTick then passes over.
bool PhysicsWorld::Impl::CodeOf(const btCollisionObject* o, uint32_t& code) const {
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

// Decides whether two objects may interact; the answer does not depend on which comes first. The
// second user index means different things by kind: a collider index for a trigger, a body index
// for a body.
bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if (k0 == kKindTrigger && k1 == kKindTrigger) return false;
    if (k0 == kKindTrigger || k1 == kKindTrigger) {
        const ColliderRec& t = colliders[(k0 == kKindTrigger ? o0 : o1)->getUserIndex2()];
        const uint32_t other = uint32_t((k0 == kKindTrigger ? o1 : o0)->getUserIndex2());
        const BodyRec& b = bodies[other];
        // A trigger does not react to the body that carries it, nor to a body without solid
        // colliders.
        if (t.body == other || !b.hasSolid) return false;
        if (bodies[t.body].type == BodyType::Static && b.type == BodyType::Static) return false;
        return LayersCollide(LayerOf(t), b.layer);
    }
    if (k0 != kKindBody || k1 != kKindBody) return false;
    const BodyRec& a = bodies[o0->getUserIndex2()];
    const BodyRec& b = bodies[o1->getUserIndex2()];
    // Two bodies that are each static or kinematic have nothing for the solver to move, so at
    // least one must be dynamic.
    if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
    if (!a.hasSolid || !b.hasSolid) return false;
    return LayersCollide(a.layer, b.layer);
}

// Contacts and overlaps held by an object end silently when it leaves.
void PhysicsWorld::Impl::ForgetPairs(uint32_t code) {
    // The code may stand on either side of a key, so the whole map is scanned. No Exit event is
    // queued for the pairs dropped here.
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.codeA == code || it->second.codeB == code)
            it = pairs.erase(it);
        else
            ++it;
    }
}

// Takes the live bodies out of the world and adds them again, so that they are entered afresh.
// Dynamic bodies are woken because a sleeping one would stay put even if it no longer pairs with
// what it rests on.
void PhysicsWorld::Impl::RefreshAllProxies() {
    for (BodyRec& b : bodies) {
        if (!b.alive || !b.inWorld) continue;
        RemoveFromWorld(b);
        AddToWorld(b);
        if (b.type == BodyType::Dynamic) b.rb->activate(true);
    }
}

void PhysicsWorld::Impl::StepWheels(BodyRec& b, float h) {
    bool wake = false;
    // Motor torque keeps a body awake for as long as it is set, while brake and steering wake it
    // only when they change; a parked car with its brake held can therefore sleep.
    for (WheelCollider* w : b.wheels)
        wake = wake || w->motorTorque != 0.0f || w->brakeTorque != w->lastBrake_ ||
               w->steerAngle != w->lastSteer_;
    // Returning before the last values are stored loses nothing: without a wake they already equal
    // the current ones.
    if (!b.rb->isActive() && !wake) return;
    for (WheelCollider* w : b.wheels) {
        w->lastBrake_ = w->brakeTorque;
        w->lastSteer_ = w->steerAngle;
    }
    if (wake) b.rb->activate(true);
    WheelBodyState s;
    // The index comes from pointer arithmetic, so b must be an element of bodies and not a copy.
    s.id = IdOf(uint32_t(&b - bodies.data()));
    ObjectPose(b, s.position, s.rotation);
    s.centerOfMass = ToGlm(b.rb->getCenterOfMassPosition());
    s.linearVelocity = ToGlm(b.rb->getLinearVelocity());
    s.angularVelocity = ToGlm(b.rb->getAngularVelocity());
    s.mass = b.mass;
    s.inverseMass = b.rb->getInvMass();
    s.inverseInertiaWorld = ToGlm(b.rb->getInvInertiaTensorWorld());
    s.gravity = gravityValue;
    // The solver is told the gravity and outside force acting on the body; the outside force
    // itself is applied by PreTick after this call.
    s.force = (b.useGravity ? gravityValue * b.mass : Vector3(0.0f)) + b.force;
    s.torque = b.torque;
    GatherWheelCandidates(b, s.position, s.rotation);
    VehicleSolver::Step(s, b.wheels, h, *this);
    // The candidates hold for this pose and this solver call only. With the flag down, CastWheel
    // goes back to a full ray query instead of reading a stale list of proxies.
    b.wheelCandidatesValid = false;
    b.rb->applyCentralImpulse(ToBt(s.linearImpulse));
    b.rb->applyTorqueImpulse(ToBt(s.angularImpulse));
}

// Brings moving bodies to the state the solver should start from. Wheels go before the snapshot,
// so their impulses are part of the velocities recorded there.
void PhysicsWorld::Impl::PreTick(float h, int tick) {
    for (BodyRec& b : bodies) {
        // Static bodies have nothing to prepare: no forces, no sweep, no moving triggers.
        if (!b.alive || !b.inWorld || b.type == BodyType::Static) continue;
        if (b.type == BodyType::Kinematic && b.kinematicMove) {
            // Fraction of the whole move reached at the end of this tick: with four sub-steps it
            // runs 0.25, 0.5, 0.75 and 1, so the last tick lands on the target and the move is
            // cleared.
            const float t = float(tick + 1) / float(subSteps);
            const Vector3 p = glm::mix(b.moveFromPos, b.moveToPos, t);
            const Quaternion q = glm::slerp(b.moveFromRot, b.moveToRot, t);
            const btTransform from = b.rb->getWorldTransform();
            // Bullet's transform sits at the centre of mass, so the object's position is shifted
            // by the offset turned into the new rotation.
            const btTransform to = MakeTransform(p + q * b.appliedCom, q);
            btVector3 lin, ang;
            // The pose is set outright, so the matching velocity is set with it for contacts to
            // see: 0.1 m in a tick of 0.02 s gives 5 m/s.
            btTransformUtil::calculateVelocity(from, to, h, lin, ang);
            b.rb->setWorldTransform(to);
            b.rb->setLinearVelocity(lin);
            b.rb->setAngularVelocity(ang);
            if (tick + 1 == subSteps) b.kinematicMove = false;
        }
        if (b.type == BodyType::Dynamic) {
            if (!b.wheels.empty()) StepWheels(b, h);
            // Bullet clears its applied forces at the end of stepSimulation, so the stored force
            // is applied anew in each tick and Step resets it once they are all done.
            if (b.force != Vector3(0.0f)) b.rb->applyCentralForce(ToBt(b.force));
            if (b.torque != Vector3(0.0f)) b.rb->applyTorque(ToBt(b.torque));
        }
        b.tickStart = b.rb->getWorldTransform();
        b.tickLinear = b.rb->getLinearVelocity();
        b.tickAngular = b.rb->getAngularVelocity();
        if (b.type != BodyType::Static) SyncTriggers(b);
    }
}

// Queues two mirrored events, one from the side of each body. On exit touch is null, so the events
// carry no contact points and no relative velocity from here.
void PhysicsWorld::Impl::EmitCollision(ContactEventType type, const PairState& st, const PairTouch* touch) {
    const uint32_t ia = st.codeA / 2, ib = st.codeB / 2;
    const BodyRec& a = bodies[ia];
    const BodyRec& b = bodies[ib];
    CollisionEvent ea, eb;
    ea.type = eb.type = type;
    ea.body = eb.otherBody = IdOf(ia);
    eb.body = ea.otherBody = IdOf(ib);
    ea.bodyOwner = eb.otherBodyOwner = a.owner;
    eb.bodyOwner = ea.otherBodyOwner = b.owner;
    // A pair can outlive one of its colliders, so a missing or dead collider leaves the id and
    // owner unset.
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
            // Bullet's order of bodies in a manifold need not match the pair's, so it is checked
            // per manifold, and normals and child indices are swapped to suit.
            const bool aIsBody0 = m->getBody0()->getUserIndex2() == int(ia);
            for (int i = 0; i < m->getNumContacts(); ++i) {
                const btManifoldPoint& pt = m->getContactPoint(i);
                const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                // Bullet's normal points from its second body towards its first, so nA points
                // towards a, and the mirrored event gets the opposite.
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
                    // Velocity of b as seen from a at the first contact point, taken from the tick
                    // velocities because the solver has by now changed the bodies' own.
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

void PhysicsWorld::Impl::EmitTrigger(ContactEventType type, const PairState& st) {
    // Trigger codes are odd; the body side is the even one.
    const bool aIsTrigger = (st.codeA & 1u) != 0;
    // Halving a code gives the index: codes 9 and 6 are the trigger of collider 4 and body 3.
    const uint32_t ti = (aIsTrigger ? st.codeA : st.codeB) / 2;
    const uint32_t bi = (aIsTrigger ? st.codeB : st.codeA) / 2;
    const int otherCollider = aIsTrigger ? st.colliderB : st.colliderA;
    const ColliderRec& t = colliders[ti];
    TriggerEvent e;
    e.type = type;
    e.trigger = ColliderIdOf(ti);
    e.triggerOwner = t.owner;
    e.triggerBody = IdOf(t.body);
    e.otherBody = IdOf(bi);
    e.otherBodyOwner = bodies[bi].owner;
    if (otherCollider >= 0 && colliders[otherCollider].alive) {
        e.otherCollider = ColliderIdOf(uint32_t(otherCollider));
        e.otherColliderOwner = colliders[otherCollider].owner;
    }
    triggerEvents.push_back(e);
}

// Gathers the tick's manifolds by pair, since two objects may share several, and compares them
// with the remembered pairs. Events are only queued here, so no listener runs while the maps are
// being walked.
void PhysicsWorld::Impl::PostTick() {
    std::map<uint64_t, PairTouch> touching;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        uint32_t c0, c1;
        if (!CodeOf(m->getBody0(), c0) || !CodeOf(m->getBody1(), c1)) continue;
        PairTouch& t = touching[PairKey(c0, c1)];
        // One point near enough is enough for the pair to count as touching, so the smallest
        // distance decides.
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
            // A known pair gets no second Enter. Triggers use one distance for entering and
            // another for staying, whereas contacts use the same distance for both.
            it->second.seen = touch.minDistance <= (trigger ? kTriggerExit : kContactDistance);
            continue;
        }
        if (touch.minDistance > (trigger ? kTriggerEnter : kContactDistance)) continue;
        PairState st;
        st.trigger = trigger;
        st.codeA = ca;
        st.codeB = cb;
        st.seen = true;
        // Colliders of the first point, by side.
        const btPersistentManifold* m = touch.manifolds.front();
        uint32_t code0 = 0;
        CodeOf(m->getBody0(), code0);
        const btManifoldPoint& pt = m->getContactPoint(0);
        const int col0 = ColliderOfPoint(m->getBody0(), pt.m_index0);
        const int col1 = ColliderOfPoint(m->getBody1(), pt.m_index1);
        // Colliders are stored by the pair's sides, not the manifold's, as the Exit event is built
        // later from this state alone.
        st.colliderA = code0 == ca ? col0 : col1;
        st.colliderB = code0 == ca ? col1 : col0;
        pairs.emplace(key, st);
        if (trigger)
            EmitTrigger(ContactEventType::Enter, st);
        else
            EmitCollision(ContactEventType::Enter, st, &touch);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        PairState& st = it->second;
        // Counts ticks in a row without touch. A contact ends only when the count reaches
        // kContactExitTicks, so a body that bounces for a moment does not flicker between Exit and
        // Enter; a trigger ends on the first such tick.
        st.absent = st.seen ? 0 : st.absent + 1;
        if (st.seen || (!st.trigger && st.absent < kContactExitTicks)) {
            ++it;
            continue;
        }
        if (it->second.trigger)
            EmitTrigger(ContactEventType::Exit, it->second);
        else
            EmitCollision(ContactEventType::Exit, it->second, nullptr);
        // Erased only after the event is built, which still reads the entry.
        it = pairs.erase(it);
    }
}

// Objects whose boxes stay put for two ticks move to the broadphase's tree of fixed objects, one
// insertion at a time, and that tree is only tidied for a while after: left so, every ray and sweep
// walks a poorer tree than the one the objects came from. Rebuilt whole whenever its set changed.
void PhysicsWorld::Impl::OptimizeFixedTree() {
    // The leaf count serves as the sign of change, so a tick in which it stays the same costs one
    // comparison.
    const int leaves = broadphase.m_sets[1].m_leaves;
    if (leaves == fixedTreeLeaves) return;
    fixedTreeLeaves = leaves;
    broadphase.m_sets[1].optimizeTopDown();
}

// Events of the previous call are dropped first, even when dt is zero, negative or NaN and nothing
// is simulated. In that case the stored forces are kept for the next real step.
void PhysicsWorld::Impl::Step(float dt) {
    collisionEvents.clear();
    triggerEvents.clear();
    if (!(dt > 0.0f)) return;
    for (BodyRec& b : bodies) {
        // A static body's last pose is its pose: only a teleport moves it, and that sets both.
        if (!b.alive || b.type == BodyType::Static) continue;
        // Kept once per call, before the ticks, so it is the pose at the start of the whole step;
        // a kinematic move starts from it.
        ObjectPose(b, b.prevPosition, b.prevRotation);
        if (b.kinematicMove) {
            b.moveFromPos = b.prevPosition;
            b.moveFromRot = b.prevRotation;
        }
    }
    const float h = dt / float(subSteps);
    for (int tick = 0; tick < subSteps; ++tick) {
        PreTick(h, tick);
        tickSeconds = h;
        // With zero as the maximum of sub-steps Bullet advances by exactly h in one go, without
        // its own accumulator; the division into ticks is done by this loop.
        world.stepSimulation(h, 0, h);
        OptimizeFixedTree();
        ContinuousPass();
        PostTick();
    }
    for (BodyRec& b : bodies) {
        b.force = Vector3(0.0f);
        b.torque = Vector3(0.0f);
    }
}

}  // namespace engine
