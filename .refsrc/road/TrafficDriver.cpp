/*
 * Keeps a traffic car on its lane by pairing a per-frame tracker with a per-step controller. Init
 * binds road, car and lane and sets the first position; TrackLane then moves distance and position
 * after the car, and Drive samples the lane ahead of that distance to work out steering, throttle
 * and brake. A contact reported by the car sets inCollision, which freezes the tracking and makes
 * Drive brake. When the car is stuck, Drive hands its steps over to Reverse for a set time.
 */
#include "road/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "car/handling/CarController.h"
#include "core/balance/C.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "road/Track.h"

namespace Orrindale::Kestova::AI {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

void TrafficDriver::Init(Track& road, ::CarController& car, float laneDistance, std::uint8_t laneNumber,
                         bool against) {
    track = &road;
    controller = &car;
    distance = laneDistance;
    lane = laneNumber;
    opposite = against;
    inCollision = false;
    car.gameObject().SetActive(true);
    // Activation enabled us before the car was ours to hear.
    if (isActiveAndEnabled()) OnEnable();
    // Fills position at once, so that the first TrackLane measures the car's offset from a real
    // lane point.
    LanePosition(distance, position);
}

void TrafficDriver::Awake() {
    BaseBehaviour::Awake();
    SetExecutionOrder(kExecutionOrder);
}

float TrafficDriver::RoadLength() const {
    return track ? track->GetLaneLength(lane, opposite) : 0.0f;
}

void TrafficDriver::OnEnable() {
    // Makes repeated calls harmless: the same car is not subscribed to twice, and a different car
    // first has the old subscription removed.
    if (listening_.get() == controller.get()) return;
    OnDisable();
    if (controller) {
        controller->CollisionAction.AddListener(this, &TrafficDriver::OnCarCollision);
        listening_ = controller;
    }
}

void TrafficDriver::OnDisable() {
    if (listening_) listening_->CollisionAction.RemoveListener(this, &TrafficDriver::OnCarCollision);
    listening_ = nullptr;
}

void TrafficDriver::OnCarCollision(::CarController& /*car*/, const engine::Collision& /*contact*/) {
    inCollision = true;
}

void TrafficDriver::LanePosition(float laneDistance, TrackPosition& out) {
    if (!track) return;
    laneLength = track->GetLaneLength(lane, opposite);
    if (laneDistance >= 0.0f && laneDistance <= laneLength)
        track->GetLanePosition(laneDistance, out, lane, opposite);
    else
        track->GetOverflowedLanePosition(laneDistance - laneLength, out, lane, opposite);
}

void TrafficDriver::Update() {
    TrackLane();
}

void TrafficDriver::FixedUpdate() {
    Drive(engine::Time::fixedDeltaTime());
}

void TrafficDriver::TrackLane() {
    if (inCollision || !track || !controller) return;
    // With the car 2 m ahead along a 10 m segment, dotDelta is 20 and dotMax 100, so distance
    // grows by 2 * 20 / 100 = 0.4 m this frame.
    delta = controller->transform().position() - position.coords;
    dotDelta = glm::dot(delta, position.direction);
    dotMax = glm::dot(position.direction, position.direction);
    // The step is the offset's length times its projection counted in segment lengths (the
    // direction is not normalised): it grows with the square of the offset, so the tracked point
    // settles a little behind the car and follows it.
    if (dotMax > 0.0f) distance += glm::length(delta) * dotDelta / dotMax;
    LanePosition(distance, position);
}

void TrafficDriver::Drive(float dt) {
    if (!track || !controller) return;
    if (reverse) {
        Reverse(dt);
        return;
    }
    ::CarController& car = *controller;
    const float speed = car.CurrentSpeed;  // m/s
    const float kmh = speed * C::KPHMult;

    LanePosition(
        distance + AiConfig.LookAheadForTargetOffset1() + AiConfig.LookAheadForTargetFactor1() * speed,
        targetPoint1);
    LanePosition(
        distance + AiConfig.LookAheadForTargetOffset2() + AiConfig.LookAheadForTargetFactor2() * speed,
        targetPoint2);
    targetPoint = (targetPoint1.coords + targetPoint2.coords) * 0.5f;

    // A point without a limit counts at the car's own MaxSpeed, so the average eases the car into
    // a slower zone: with MaxSpeed 80 and one point limited to 40, aheadMaxSpeed is 60.
    const float m1 = targetPoint1.limitSpeed ? targetPoint1.maxSpeed : AiConfig.MaxSpeed;
    const float m2 = targetPoint2.limitSpeed ? targetPoint2.maxSpeed : AiConfig.MaxSpeed;
    aheadMaxSpeed = (m1 + m2) * 0.5f;
    onSpeedLimit = targetPoint1.limitSpeed || targetPoint2.limitSpeed;

    localTarget = car.transform().InverseTransformPoint(targetPoint);
    // Zero is straight ahead and positive angles lie towards the car's local +x; taking z as the
    // second argument keeps targets behind the car apart from those in front.
    targetAngle = std::atan2(localTarget.x, localTarget.z) * kRadToDeg;
    const float lookAngle = AiConfig.LookAngleSpeedFactor();
    angleToTarget = std::clamp(std::abs(targetAngle), 0.0f, lookAngle);

    maxAllowedSpeed = AiConfig.MaxSpeed;
    minAllowedSpeed = AiConfig.MinSpeed;
    if (onSpeedLimit) {
        maxAllowedSpeed = std::min(AiConfig.MaxSpeed, aheadMaxSpeed);
        // The minimum must not exceed the lowered maximum, as std::clamp below requires ordered
        // bounds.
        minAllowedSpeed = std::min(AiConfig.MinSpeed, maxAllowedSpeed);
    }
    if (inCollision) maxAllowedSpeed = minAllowedSpeed = 0.0f;

    // Falls in a straight line from 1 dead ahead to 0 at lookAngle. With lookAngle 40, an angle of
    // 10 gives 0.75, and allowed speeds of 20 to 80 then give 65 km/h. A lookAngle of 0 skips the
    // division and leaves bends without effect.
    const float share = lookAngle > 0.0f ? std::min(std::abs(1.0f - angleToTarget / lookAngle), 1.0f) : 1.0f;
    desiredSpeed = minAllowedSpeed + share * (maxAllowedSpeed - minAllowedSpeed);
    desiredSpeed = std::clamp(desiredSpeed, minAllowedSpeed, maxAllowedSpeed);

    accelBrakeSensitivity = desiredSpeed < kmh ? AiConfig.BrakeSensitivity : AiConfig.AccelSensitivity;
    vertical = std::clamp((desiredSpeed - kmh) * accelBrakeSensitivity, -1.0f, 1.0f);
    brake = onSpeedLimit && engine::Mathf::Approximately(desiredSpeed, 0.0f);
    if (inCollision) {
        vertical = 0.0f;
        brake = true;
    }

    const float maxSteer = car.MaxSteerAngle();
    const float wanted = maxSteer > 0.0f ? std::clamp(targetAngle / maxSteer, -1.0f, 1.0f) : 0.0f;
    // Limits how far the steering input moves in one step, so the wheel turns at the same rate
    // whatever the step length.
    const float step = AiConfig.SetSteerAngleSensitivity * dt;
    horizontal += std::clamp(wanted - horizontal, -step, step);

    car.UpdateControls(horizontal, vertical, brake, false);

    // While prevSpeed is at its default 0 this is simply the speed in km/h, so the car counts as
    // stuck when it is given throttle but stays below 1 km/h.
    deltaSpeed = std::abs(kmh - prevSpeed);
    const bool stuck = vertical > 0.1f && deltaSpeed < 1.0f && kmh < 10.0f;
    if (!stuck) {
        reverseTimer = 0.0f;
        return;
    }
    reverseTimer += dt;
    if (reverseTimer >= AiConfig.ReverseWaitTime()) {
        // The same timer measures the waiting and then the backing out, so it has to restart
        // between the two.
        reverseTimer = 0.0f;
        reverse = true;
        // Both inputs are flipped once and then held. Reverse sends them unchanged, as Drive
        // returns before computing new ones.
        horizontal = -horizontal;
        vertical = -vertical;
    }
}

void TrafficDriver::Reverse(float dt) {
    if (reverseTimer < AiConfig.ReverseTime()) {
        reverseTimer += dt;
        controller->UpdateControls(horizontal, vertical, false, false);
        return;
    }
    // Clearing the timer gives the car a full waiting time before it can back out again. Normal
    // driving resumes on the next step.
    reverseTimer = 0.0f;
    reverse = false;
}

}  // namespace Orrindale::Kestova::AI
