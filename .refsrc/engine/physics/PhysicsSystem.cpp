/*
 * Keeps game objects and the physics world in step: registered rigid bodies, colliders and wheels
 * are mirrored into world_, and results come back as transform poses and callbacks.
 * BeforeFixedSteps comes first, then FixedSimulate and FixedDeliver for each step, then
 * AfterFixedSteps. Moves made by code are found by comparing HierarchyVersion with the value
 * stored at the last sync. Colliders and wheels ride on the nearest rigid body at or above their
 * object, so adding or removing a body re-attaches its riders. live_ holds the registered bodies
 * and colliders, and Deliver uses it to discard events about departed ones.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Compares each component on its own, with a tolerance that keeps tiny rounding differences from
// counting as a change.
bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f)));
}

// Decides whether UpdateShape has to touch the world. Meshes are compared by pointer, not by
// content. The dot product is taken without its sign because the unit quaternions q and -q are the
// same rotation: their dot is -1, which has to pass like 1.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && Near(a.center, b.center) && Near(a.size, b.size) &&
           std::fabs(a.radius - b.radius) <= 1e-6f && std::fabs(a.height - b.height) <= 1e-6f &&
           a.direction == b.direction && a.mesh == b.mesh &&
           std::fabs(std::fabs(glm::dot(a.rotation, b.rotation)) - 1.0f) <= 1e-6f;
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
    // The engine destroys its objects before its systems, so normally nothing is left; whatever is
    // forgets this system rather than call into it later.
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->registered_ = false;
        c->id_ = {};
        c->ownBody_ = {};
        c->rigidbody_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        rb->system_ = nullptr;
        rb->body_ = {};
    }
    for (WheelCollider* w : wheels_) {
        // Done in the destructor's body, while the world_ member still exists.
        w->Detach();
        w->system_ = nullptr;
        w->registered_ = false;
        w->rigidbody_ = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

// Adds the system on first use, so the first collider to be enabled or the first call through
// Physics sets it up. Current only looks, and gives null when there is no engine or no such
// system.
PhysicsSystem& PhysicsSystem::Require() {
    if (PhysicsSystem* s = Current()) return *s;
    return Engine::Current().AddSystem<PhysicsSystem>();
}

// Adds up the pose versions from this transform to the root, so moving a parent also shows on its
// children. With versions 3 here and 5 on the parent the sum is 8; when the parent goes to 6 it
// becomes 9, which no longer matches the stored value.
std::uint64_t PhysicsSystem::HierarchyVersion(const Transform& t) {
    std::uint64_t sum = 0;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) sum += p->poseVersion();
    return sum;
}

// ---------------------------------------------------------------- rigid bodies

void PhysicsSystem::Add(Rigidbody& rb) {
    if (rb.system_) return;
    // Both system_ and body_ must be set before the loops below, because FindRigidbodyFor accepts
    // a rigid body only when it has both.
    rb.system_ = this;
    bodies_.push_back(&rb);
    live_.insert(&rb);
    Transform& t = rb.transform();
    const int layer = rb.gameObject().layer();
    rb.body_ = world_.CreateBody(rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic, t.position(),
                                 t.rotation(), &rb, layer);
    world_.SetMass(rb.body_, rb.mass_);
    world_.SetDrag(rb.body_, rb.drag_);
    world_.SetAngularDrag(rb.body_, rb.angularDrag_);
    world_.SetUseGravity(rb.body_, rb.useGravity_);
    world_.SetContinuousCollision(rb.body_, rb.detection_ == CollisionDetectionMode::Continuous);
    // Sleep thresholds, centre of mass and inertia are passed on only when they were set;
    // otherwise the world keeps its own values.
    if (rb.sleepThresholds_)
        world_.SetSleepThresholds(rb.body_, rb.sleepThresholds_->x, rb.sleepThresholds_->y);
    if (rb.centerOfMass_) world_.SetCenterOfMass(rb.body_, *rb.centerOfMass_);
    if (rb.inertia_) world_.SetInertiaTensor(rb.body_, *rb.inertia_);
    // Records the pose just handed over, so that the next SyncBody does not take it for a
    // teleport.
    rb.syncedVersion_ = HierarchyVersion(t);
    rb.syncedLayer_ = layer;

    // Colliders and wheels below that were static, or rode on a body further up, now ride here.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->registered_ || c->system_ != this || c->rigidbody_ == &rb) continue;
        // A collider with another rigid body between it and this one stays where it is, since the
        // nearer body wins.
        if (FindRigidbodyFor(*c) != &rb) continue;
        Detach(*c);
        Attach(*c);
    }
    for (WheelCollider* w : rb.gameObject().GetComponentsInChildren<WheelCollider>()) {
        if (!w->registered_ || w->system_ != this || w->rigidbody_ == &rb) continue;
        if (FindRigidbodyFor(*w) != &rb) continue;
        Attach(*w);
    }
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    if (rb.system_ != this) return;
    // What rode on it falls back on whatever carries it now; colliders whose objects are going
    // inactive with it are only taken off (their own OnDisable follows).
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        if (c->rigidbody_ != &rb) continue;
        Detach(*c);
        // rb still has its system_ and body_ here, so it is passed as the one to skip; otherwise
        // the search could find it again and attach the collider to a body about to be destroyed.
        if (c->gameObject().activeInHierarchy()) Attach(*c, &rb);
    }
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_)) {
        if (w->rigidbody_ != &rb) continue;
        w->Detach();
        w->rigidbody_ = nullptr;
        if (w->gameObject().activeInHierarchy()) Attach(*w, &rb);
    }
    world_.DestroyBody(rb.body_);
    rb.body_ = {};
    rb.system_ = nullptr;
    // Move requests not yet carried out end with the body; kept, they would be applied at the
    // first sync after a later Add.
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    std::erase(bodies_, &rb);
    live_.erase(&rb);
}

// Walks from the collider's own object to the root and gives the first rigid body that is
// registered here and has a world body, so the nearest one wins. Null means that the collider is
// static.
Rigidbody* PhysicsSystem::FindRigidbodyFor(const Collider& c, const Rigidbody* skip) const {
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parentObject())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb != skip && rb->system_ == this && rb->body_) return rb;
    return nullptr;
}

Rigidbody* PhysicsSystem::FindRigidbodyFor(const WheelCollider& w, const Rigidbody* skip) const {
    for (const GameObject* o = &w.gameObject(); o != nullptr; o = o->parentObject())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb != skip && rb->system_ == this && rb->body_) return rb;
    return nullptr;
}

void PhysicsSystem::SyncBody(Rigidbody& rb) {
    Transform& t = rb.transform();
    const std::uint64_t version = HierarchyVersion(t);
    if (version != rb.syncedVersion_) {
        // Moved by code: a teleport.
        world_.SetPose(rb.body_, t.position(), t.rotation());
        rb.syncedVersion_ = version;
    }
    // Comes after the teleport, so a half that was not requested is read from the body's
    // up-to-date pose: with only movePosition_ set, the rotation stays as it is. Both requests are
    // then cleared and so count for one sync.
    if (rb.movePosition_ || rb.moveRotation_) {
        world_.MovePose(rb.body_, rb.movePosition_.value_or(world_.GetPosition(rb.body_)),
                        rb.moveRotation_.value_or(world_.GetRotation(rb.body_)));
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }
    const int layer = rb.gameObject().layer();
    if (layer != rb.syncedLayer_) {
        world_.SetBodyLayer(rb.body_, layer);
        rb.syncedLayer_ = layer;
    }
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::Add(Collider& c) {
    // A repeated Add is ignored, which keeps the collider from being listed and attached twice.
    if (c.registered_) return;
    c.system_ = this;
    c.registered_ = true;
    colliders_.push_back(&c);
    live_.insert(&c);
    Attach(c);
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c.registered_ || c.system_ != this) return;
    Detach(c);
    c.registered_ = false;
    c.system_ = nullptr;
    std::erase(colliders_, &c);
    live_.erase(&c);
}

void PhysicsSystem::Refresh(Collider& c) {
    // A collider without an id is off the world for the moment. The change is not lost, because
    // Attach reads the current settings when it puts the collider back.
    if (!c.registered_ || !c.id_) return;
    world_.SetColliderTrigger(c.id_, c.isTrigger());
    UpdateShape(c);
}

// The collider in the frame of the body that carries it, scaled with its object.
static ColliderShape ShapeInBody(Collider& c, const Rigidbody* rb,
                                 std::shared_ptr<const TriangleMesh>& scaledMesh) {
    ColliderShape s = c.LocalShape();
    Transform& t = c.transform();
    // The sign is dropped so that a mirrored axis, such as a scale of -2, still gives a positive
    // size.
    const Vector3 scale = glm::abs(t.lossyScale());
    s.center *= scale;
    switch (s.type) {
        case ShapeType::Box:
            s.size *= scale;
            break;
        case ShapeType::Sphere:
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            s.radius *= std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeType::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            s.height *= scale[axis];
            // The height follows the capsule's own axis, the radius the larger of the other two.
            // For direction 1 at scale (2, 3, 1), height 2 becomes 6 and radius 0.5 becomes 1.
            s.radius *= std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            break;
        }
        case ShapeType::Mesh:
            if (s.mesh && !Near(scale, Vector3(1.0f))) {
                if (!scaledMesh || scaledMesh->indices.size() != s.mesh->indices.size()) {
                    // Scales a copy, because the source mesh is const and other colliders may
                    // share it.
                    auto m = std::make_shared<TriangleMesh>(*s.mesh);
                    for (Vector3& v : m->vertices) v *= scale;
                    scaledMesh = std::move(m);
                }
                s.mesh = scaledMesh;
            }
            break;
    }
    if (rb) {
        // Only position and rotation are converted, as the scale is already in the shape. With an
        // unrotated body at x = 10, an unrotated collider at x = 12 and a scaled centre of (0, 1,
        // 0), the centre in the body is (2, 1, 0). Without a rigid body the shape stays in the
        // collider's own frame, where Attach places its static body.
        const Transform& bt = rb->transform();
        const Quaternion inv = glm::inverse(bt.rotation());
        const Vector3 relPos = inv * (t.position() - bt.position());
        const Quaternion relRot = inv * t.rotation();
        s.center = relPos + relRot * s.center;
        s.rotation = glm::normalize(relRot * s.rotation);
    }
    return s;
}

// Expects a collider that is not in the world: the old ids are overwritten without being released,
// so an attached one has to go through Detach first.
void PhysicsSystem::Attach(Collider& c, const Rigidbody* skip) {
    Rigidbody* rb = FindRigidbodyFor(c, skip);
    std::shared_ptr<const TriangleMesh> scaled;
    const ColliderShape shape = ShapeInBody(c, rb, scaled);
    const int layer = c.gameObject().layer();
    if (rb) {
        // The collider itself is handed over as owner. Deliver gets that pointer back from events
        // and casts it to Collider, so nothing else may be passed here.
        c.id_ = world_.AddCollider(rb->body_, shape, &c, c.isTrigger(), layer);
        c.rigidbody_ = rb;
    } else {
        Transform& t = c.transform();
        // The static body has no owner, which makes Deliver fall back on the collider's own
        // object.
        c.ownBody_ = world_.CreateBody(BodyType::Static, t.position(), t.rotation(), nullptr, layer);
        c.id_ = world_.AddCollider(c.ownBody_, shape, &c, c.isTrigger(), layer);
        c.rigidbody_ = nullptr;
    }
    c.scaledMesh_ = std::move(scaled);
    c.applied_ = shape;
    c.syncedVersion_ = HierarchyVersion(c.transform());
    c.syncedLayer_ = layer;
}

// Takes the collider off the world but leaves it registered, so it can be attached again or
// removed later. The static body goes after the collider that sits on it.
void PhysicsSystem::Detach(Collider& c) {
    if (c.id_) world_.RemoveCollider(c.id_);
    if (c.ownBody_) world_.DestroyBody(c.ownBody_);
    c.id_ = {};
    c.ownBody_ = {};
    c.rigidbody_ = nullptr;
}

// Recomputes the shape but sends it on only when it differs. When a whole compound object moves,
// its colliders get new versions while their place within the body stays the same, and the world
// is left alone.
void PhysicsSystem::UpdateShape(Collider& c) {
    if (!c.id_) return;
    const ColliderShape shape = ShapeInBody(c, c.rigidbody_, c.scaledMesh_);
    if (SameShape(shape, c.applied_)) return;
    world_.SetColliderShape(c.id_, shape);
    c.applied_ = shape;
}

// ---------------------------------------------------------------- wheels

void PhysicsSystem::Add(WheelCollider& w) {
    if (w.registered_) return;
    w.system_ = this;
    w.registered_ = true;
    // Wheels are not entered in live_, because Deliver looks up only colliders and rigid bodies
    // there.
    wheels_.push_back(&w);
    Attach(w);
}

void PhysicsSystem::Remove(WheelCollider& w) {
    if (!w.registered_ || w.system_ != this) return;
    w.Detach();
    w.rigidbody_ = nullptr;
    w.registered_ = false;
    w.system_ = nullptr;
    std::erase(wheels_, &w);
}

void PhysicsSystem::Attach(WheelCollider& w, const Rigidbody* skip) {
    Rigidbody* rb = FindRigidbodyFor(w, skip);
    w.rigidbody_ = rb;
    w.syncedVersion_ = HierarchyVersion(w.transform());
    // Without a rigid body the wheel stays registered but idle; adding a body at or above its
    // object attaches it.
    if (!rb) {
        w.Detach();
        return;
    }
    const Transform& bt = rb->transform();
    // The wheel's centre in the body's frame, without scale: for an unrotated body at (0, 1, 0)
    // and a centre at (1, 1, 2) in the world it is (1, 0, 2).
    const Vector3 top =
        glm::inverse(bt.rotation()) * (w.transform().TransformPoint(w.center) - bt.position());
    // A wheel already on this body only has its mounting point moved; AttachAt is kept for a
    // change of body or world.
    if (w.world_ == &world_ && w.body_ == rb->body_)
        w.bodyPoint_ = top;
    else
        w.AttachAt(world_, rb->body_, top);
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::SyncTransforms() {
    for (Rigidbody* rb : bodies_) SyncBody(*rb);
    for (Collider* c : colliders_) {
        if (!c->id_) continue;
        const std::uint64_t version = HierarchyVersion(c->transform());
        if (version != c->syncedVersion_) {
            // Only a static collider has a pose of its own to move. One on a rigid body is carried
            // by it, and UpdateShape handles a changed offset or scale.
            if (c->ownBody_)
                world_.SetPose(c->ownBody_, c->transform().position(), c->transform().rotation());
            UpdateShape(*c);
            c->syncedVersion_ = version;
        }
        const int layer = c->gameObject().layer();
        if (layer != c->syncedLayer_) {
            world_.SetColliderLayer(c->id_, layer);
            if (c->ownBody_) world_.SetBodyLayer(c->ownBody_, layer);
            c->syncedLayer_ = layer;
        }
    }
    for (WheelCollider* w : wheels_)
        if (w->rigidbody_ && HierarchyVersion(w->transform()) != w->syncedVersion_) Attach(*w);
}

// Puts the simulated pose back on transforms that AfterFixedSteps left at an interpolated one, so
// the coming fixed steps start from where the body really is. The mark is cleared either way, so
// this happens once per interpolation.
void PhysicsSystem::BeforeFixedSteps() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->interpolatedVersion_) continue;
        Transform& t = rb->transform();
        // Unless code has moved it since (then that pose wins and teleports the body).
        if (HierarchyVersion(t) == *rb->interpolatedVersion_ && world_.IsValid(rb->body_))
            t.SetWorldPoseFromSimulation(world_.GetPosition(rb->body_), world_.GetRotation(rb->body_));
        rb->interpolatedVersion_.reset();
    }
}

// Changes only what the transform shows; the body keeps its simulated pose. Kinematic and sleeping
// bodies are left at the pose they already have.
void PhysicsSystem::AfterFixedSteps(float alpha) {
    for (Rigidbody* rb : bodies_) {
        if (rb->interpolation != RigidbodyInterpolation::Interpolate || rb->isKinematic_ ||
            !world_.IsValid(rb->body_) || world_.IsSleeping(rb->body_))
            continue;
        Transform& t = rb->transform();
        if (HierarchyVersion(t) != rb->syncedVersion_) continue;  // moved by code: shown where it was put
        Vector3 position;
        Quaternion rotation;
        world_.GetInterpolatedPose(rb->body_, alpha, position, rotation);
        t.SetWorldPoseFromSimulation(position, rotation);
        // Taken after the pose is written, so that BeforeFixedSteps can tell this pose from one
        // set by code later.
        rb->interpolatedVersion_ = HierarchyVersion(t);
    }
}

void PhysicsSystem::FixedSimulate(float fixedDeltaTime) {
    // Has to come before the step: the poses written back below would otherwise overwrite moves
    // made by code since the last one.
    SyncTransforms();
    world_.Step(fixedDeltaTime);
    for (Rigidbody* rb : bodies_) {
        if (world_.IsSleeping(rb->body_)) continue;
        rb->transform().SetWorldPoseFromSimulation(world_.GetPosition(rb->body_),
                                                   world_.GetRotation(rb->body_));
    }
    // Events are copied out for FixedDeliver. The next call replaces them, so delivery has to
    // follow each step or that step's events are lost.
    collisions_ = world_.collisionEvents();
    triggers_ = world_.triggerEvents();
}

void PhysicsSystem::FixedDeliver() {
    Deliver();
}

namespace {

enum class CallKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// One callback waiting to be made. It holds Ref handles instead of plain pointers because an
// earlier handler may destroy a receiver or the other collider.
struct Call {
    CallKind kind;
    Ref<GameObject> receivers[2];
    Collision collision;
    Ref<Collider> other;  // triggers
};

}  // namespace

void PhysicsSystem::Deliver() {
    // Event owners are plain pointers that may belong to components removed since the step, so
    // each is looked up in live_ before it is cast or used.
    auto live = [this](void* p) { return p != nullptr && live_.count(p) > 0; };
    auto collider = [&](void* p) { return live(p) ? static_cast<Collider*>(p) : nullptr; };
    auto rigidbody = [&](void* p) { return live(p) ? static_cast<Rigidbody*>(p) : nullptr; };

    // Resolve every event into live references first: the handlers may change anything.
    std::vector<Call> calls;
    for (const CollisionEvent& e : collisions_) {
        Collider* self = collider(e.colliderOwner);
        Rigidbody* selfBody = rigidbody(e.bodyOwner);
        Collider* other = collider(e.otherColliderOwner);
        Rigidbody* otherBody = rigidbody(e.otherBodyOwner);
        if (!self && !selfBody) continue;
        Call call;
        call.kind = e.type == ContactEventType::Enter ? CallKind::CollisionEnter : CallKind::CollisionExit;
        // The rigid body's object is told first, then the collider's own object if that is a
        // different one. A hit on a child collider of a compound body therefore reaches both
        // parent and child; with both on one object it is told once.
        GameObject* first = selfBody ? &selfBody->gameObject() : &self->gameObject();
        call.receivers[0] = first;
        if (self && &self->gameObject() != first) call.receivers[1] = &self->gameObject();
        call.collision.contacts = e.contacts;
        call.collision.relativeVelocity = e.relativeVelocity;
        call.collision.collider = other;
        call.collision.rigidbody = otherBody;
        call.collision.otherObject =
            otherBody ? &otherBody->gameObject() : (other ? &other->gameObject() : nullptr);
        calls.push_back(std::move(call));
    }
    for (const TriggerEvent& e : triggers_) {
        Collider* trigger = collider(e.triggerOwner);
        Collider* other = collider(e.otherColliderOwner);
        Rigidbody* otherBody = rigidbody(e.otherBodyOwner);
        // Both colliders must still be registered, because the trigger callbacks take the other
        // one by reference.
        if (!trigger || !other) continue;
        const CallKind kind =
            e.type == ContactEventType::Enter ? CallKind::TriggerEnter : CallKind::TriggerExit;
        Call toTrigger;
        toTrigger.kind = kind;
        toTrigger.receivers[0] = &trigger->gameObject();
        if (Rigidbody* rb = trigger->attachedRigidbody(); rb && &rb->gameObject() != &trigger->gameObject())
            toTrigger.receivers[1] = &rb->gameObject();
        toTrigger.other = other;
        calls.push_back(std::move(toTrigger));
        // One trigger event makes two calls, one for each side, each naming the opposite collider.
        Call toOther;
        toOther.kind = kind;
        GameObject* first = otherBody ? &otherBody->gameObject() : &other->gameObject();
        toOther.receivers[0] = first;
        if (&other->gameObject() != first) toOther.receivers[1] = &other->gameObject();
        toOther.other = trigger;
        calls.push_back(std::move(toOther));
    }
    // Emptied before any handler runs, so delivering again without a new step repeats nothing.
    collisions_.clear();
    triggers_.clear();

    std::vector<Ref<Component>> components;
    for (Call& call : calls) {
        for (Ref<GameObject>& receiver : call.receivers) {
            GameObject* object = receiver.get();
            if (!object || !object->activeInHierarchy() || object->IsBeingDestroyed()) continue;
            components.clear();
            // Handlers may add or remove components, so the loop runs over a copy of the list.
            // Components added meanwhile do not get this call.
            for (const auto& c : object->components()) components.emplace_back(c.get());
            for (Ref<Component>& ref : components) {
                Component* c = ref.get();
                // Tested right before each call, so a component that an earlier handler disabled
                // or destroyed is passed over.
                if (!c || !c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
                switch (call.kind) {
                    case CallKind::CollisionEnter:
                        c->OnCollisionEnter(call.collision);
                        break;
                    case CallKind::CollisionExit:
                        c->OnCollisionExit(call.collision);
                        break;
                    case CallKind::TriggerEnter:
                        // The other collider may have been destroyed by an earlier handler; the
                        // call is then dropped.
                        if (Collider* other = call.other.get()) c->OnTriggerEnter(*other);
                        break;
                    case CallKind::TriggerExit:
                        if (Collider* other = call.other.get()) c->OnTriggerExit(*other);
                        break;
                }
            }
        }
    }
}

}  // namespace engine
