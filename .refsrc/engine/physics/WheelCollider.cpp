/*
 * Ties a wheel to a body in the physics world and reports its state. Enabling hands the wheel to
 * PhysicsSystem; attaching records world, body and mounting point and lists the wheel with the
 * world. VehicleSolver then updates spin, extension and contact, which the getters here read back.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Copies settings only. World, body, registration and spin are left out, so the copy must be
// attached itself.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o),
      center(o.center),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      suspensionSpring(o.suspensionSpring),
      forceAppPointDistance(o.forceAppPointDistance),
      castMode(o.castMode),
      mass(o.mass),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      loadSensitivity(o.loadSensitivity),
      wheelDampingRate(o.wheelDampingRate),
      rollingResistance(o.rollingResistance),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle),
      substepThreshold_(o.substepThreshold_),
      substepsBelow_(o.substepsBelow_),
      substepsAbove_(o.substepsAbove_) {}

WheelCollider::~WheelCollider() {
    // Runs while the wheel is still whole; Detach then drops any world link that remains, so the
    // world keeps no pointer to a destroyed wheel.
    if (registered_ && system_) system_->Remove(*this);
    Detach();
}

void WheelCollider::OnEnable() {
    PhysicsSystem::Require().Add(*this);
}

void WheelCollider::OnDisable() {
    if (system_) system_->Remove(*this);
}

void WheelCollider::Attach(PhysicsWorld& world, BodyId body) {
    AttachAt(world, body, center);
}

void WheelCollider::AttachAt(PhysicsWorld& world, BodyId body, const Vector3& bodyPoint) {
    // Leaves the old body first, so a wheel is not listed twice. If the new body is invalid, the
    // wheel stays detached.
    Detach();
    if (!world.IsValid(body)) return;
    world_ = &world;
    body_ = body;
    bodyPoint_ = bodyPoint;
    // Starts at full droop, as the solver leaves a wheel without ground contact.
    extension_ = std::max(suspensionDistance, 0.0f);
    grounded_ = false;
    hit_ = WheelHit{};
    stickForward_ = stickSide_ = 0.0f;
    lastBrake_ = brakeTorque;
    lastSteer_ = steerAngle;
    world.AttachWheel(body, this);
}

void WheelCollider::Detach() {
    if (world_) world_->DetachWheel(body_, this);
    world_ = nullptr;
    body_ = {};
    grounded_ = false;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    // VehicleSolver takes the largest values among a body's wheels and divides the time step by
    // the count, so it must be at least 1.
    substepThreshold_ = std::max(speedThreshold, 0.0f);
    substepsBelow_ = std::clamp(stepsBelowThreshold, 1, 64);
    substepsAbove_ = std::clamp(stepsAboveThreshold, 1, 64);
}

// Radians per second to turns per minute: 31.4 gives about 300.
float WheelCollider::rpm() const {
    return angularVelocity_ * 60.0f / (2.0f * std::numbers::pi_v<float>);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // Without contact, the caller's hit is left untouched.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Vector3 bodyPosition(0.0f);
    Quaternion bodyRotation(1.0f, 0.0f, 0.0f, 0.0f);
    Vector3 top = center;
    if (world_ && world_->IsValid(body_)) {
        // Where the body's object is shown (between steps for an interpolated body), so the
        // wheels stay on the body they belong to.
        if (rigidbody_ != nullptr) {
            bodyPosition = rigidbody_->transform().position();
            bodyRotation = rigidbody_->transform().rotation();
        } else {
            bodyPosition = world_->GetPosition(body_);
            bodyRotation = world_->GetRotation(body_);
        }
        top = bodyPoint_;
    }
    // The wheel hangs below its mounting point along the body's down axis: a point at height 0.5
    // with extension 0.2 puts the centre at 0.3.
    position = bodyPosition + bodyRotation * (top - Vector3(0.0f, extension_, 0.0f));
    const Quaternion steer = glm::angleAxis(glm::radians(steerAngle), Vector3(0.0f, 1.0f, 0.0f));
    const Quaternion spin = glm::angleAxis(spinAngle_, Vector3(1.0f, 0.0f, 0.0f));
    // Applied right to left: spin about the axle, then steer, then the body's rotation. Swapping
    // spin and steer would make the steering axis roll with the wheel.
    rotation = bodyRotation * steer * spin;
}

}  // namespace engine
