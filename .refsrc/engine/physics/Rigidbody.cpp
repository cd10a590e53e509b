/*
 * Keeps a body's settings on the component and passes them to the physics world while a body
 * exists there. Enabling hands the component to the PhysicsSystem and disabling takes it back out;
 * in between, world() gives the world and otherwise null. Setters for lasting settings store the
 * value first, so it survives without a body, while velocities, forces and sleep calls go straight
 * to the world and are lost when there is none. Getters fall back to stored values, the transform
 * or zero.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Copies settings only. The system, the body handle and pending moves are not taken over, so two
// components never share one body through a copy.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      interpolation(o.interpolation),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      detection_(o.detection_),
      centerOfMass_(o.centerOfMass_),
      inertia_(o.inertia_),
      sleepThresholds_(o.sleepThresholds_) {}

// Null unless both the system and the body handle are set; the other methods rely on this one
// test.
PhysicsWorld* Rigidbody::world() const {
    return system_ && body_ ? &system_->world() : nullptr;
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Require().Add(*this);
}

void Rigidbody::OnDisable() {
    // system_ can be null here, when the component was not added or is already out.
    if (system_) system_->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN is refused along with zero and negatives; the old mass
    // stays.
    if (!(mass > 0.0f)) return;
    mass_ = mass;
    if (PhysicsWorld* w = world()) w->SetMass(body_, mass);
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (PhysicsWorld* w = world()) w->SetDrag(body_, drag);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (PhysicsWorld* w = world()) w->SetAngularDrag(body_, drag);
}
void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (PhysicsWorld* w = world()) w->SetUseGravity(body_, useGravity);
}
void Rigidbody::SetIsKinematic(bool isKinematic) {
    isKinematic_ = isKinematic;
    if (PhysicsWorld* w = world())
        w->SetBodyType(body_, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (PhysicsWorld* w = world())
        w->SetContinuousCollision(body_, mode == CollisionDetectionMode::Continuous);
}

// Without a body, a centre that was never set reads as zero, because the automatic one is worked
// out from colliders in the world.
Vector3 Rigidbody::centerOfMass() const {
    if (PhysicsWorld* w = world()) return w->GetCenterOfMass(body_);
    return centerOfMass_.value_or(Vector3(0.0f));
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    if (PhysicsWorld* w = world()) w->SetCenterOfMass(body_, local);
}
void Rigidbody::ResetCenterOfMass() {
    // An empty value means automatic, which differs from an explicit centre at the origin.
    centerOfMass_.reset();
    if (PhysicsWorld* w = world()) w->ResetCenterOfMass(body_);
}
Vector3 Rigidbody::worldCenterOfMass() const {
    if (PhysicsWorld* w = world()) return w->GetWorldCenterOfMass(body_);
    // The transform is used only once the component has awakened; before that the local point is
    // returned unchanged.
    return awakened() ? transform().TransformPoint(centerOfMass()) : centerOfMass();
}
Vector3 Rigidbody::inertiaTensor() const {
    if (PhysicsWorld* w = world()) return w->GetInertiaTensor(body_);
    return inertia_.value_or(Vector3(0.0f));
}
void Rigidbody::SetInertiaTensor(const Vector3& principal) {
    inertia_ = principal;
    if (PhysicsWorld* w = world()) w->SetInertiaTensor(body_, principal);
}
void Rigidbody::ResetInertiaTensor() {
    inertia_.reset();
    if (PhysicsWorld* w = world()) w->ResetInertiaTensor(body_);
}

Vector3 Rigidbody::velocity() const {
    PhysicsWorld* w = world();
    return w ? w->GetVelocity(body_) : Vector3(0.0f);
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (PhysicsWorld* w = world()) w->SetVelocity(body_, v);
}
Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = world();
    return w ? w->GetAngularVelocity(body_) : Vector3(0.0f);
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (PhysicsWorld* w = world()) w->SetAngularVelocity(body_, v);
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    PhysicsWorld* w = world();
    return w ? w->GetPointVelocity(body_, p) : Vector3(0.0f);
}

Vector3 Rigidbody::position() const {
    if (PhysicsWorld* w = world()) return w->GetPosition(body_);
    return awakened() ? transform().position() : Vector3(0.0f);
}
Quaternion Rigidbody::rotation() const {
    if (PhysicsWorld* w = world()) return w->GetRotation(body_);
    return awakened() ? transform().rotation() : Quaternion(1, 0, 0, 0);
}
// Only records the target, and a second call replaces the first. position() does not change
// through this call, and rotation has its own separate target.
void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = q;
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (PhysicsWorld* w = world()) w->AddForce(body_, f, mode);
}
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    // Turns the force from the body's axes to world axes: with the body turned 90 degrees about y,
    // a local +z push acts along world +x.
    AddForce(rotation() * f, mode);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (PhysicsWorld* w = world()) w->AddTorque(body_, t, mode);
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (PhysicsWorld* w = world()) w->AddForceAtPosition(body_, f, p, mode);
}

// Without a body the answer is false, not asleep.
bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = world();
    return w && w->IsSleeping(body_);
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* w = world()) w->Sleep(body_);
}
void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = world()) w->WakeUp(body_);
}
void Rigidbody::SetSleepThresholds(float linear, float angular) {
    // Linear goes in x and angular in y; anything reading the pair must keep that order.
    sleepThresholds_ = Vector2(linear, angular);
    if (PhysicsWorld* w = world()) w->SetSleepThresholds(body_, linear, angular);
}

}  // namespace engine
