#include "car/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "core/balance/C.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

constexpr float kWheelBase = 2.5f;      // metres; close enough for every car in the pursuit geometry
constexpr float kCurvatureStep = 5.0f;  // metres between the route directions compared ahead
constexpr float kBeyondEnd = 15.0f;     // metres past the route's end where the car comes to a stop
constexpr float kCastStep = 10.0f;      // metres of line each sphere cast sweeps
constexpr float kLaneSearch = 80.0f;    // metres either way a lane's point beside the car is looked for
constexpr const char* kCarTag = "Car";

// The car an object belongs to: the object or its nearest parent tagged "Car".
const engine::GameObject* CarOf(const engine::GameObject* object) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t != nullptr; t = t->parent())
        if (t->gameObject().CompareTag(kCarTag)) return &t->gameObject();
    return nullptr;
}

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

// Angle in radians between two directions in the ground plane.
float TurnBetween(const Vector3& a, const Vector3& b) {
    const Vector3 fa = Flat(a), fb = Flat(b);
    const float la = glm::length(fa), lb = glm::length(fb);
    if (la < 1e-5f || lb < 1e-5f) return 0.0f;
    return std::acos(Clamp(glm::dot(fa, fb) / (la * lb), -1.0f, 1.0f));
}

}  // namespace

void Autopilot::Awake() {
    if (!Car) Car = gameObject().GetComponent<CarController>();
}

void Autopilot::OnEnable() {
    // The player's input would overwrite the inputs every frame.
    for (UserControl* control : gameObject().GetComponents<UserControl>()) control->SetEnabled(false);
}

void Autopilot::Start() {
    if (!Route) return;
    phase_ = Phase::Follow;
    // The nearest point of the route, sampled every two metres, is where tracking starts.
    const Vector3 at = CarPosition();
    float best = 1e30f;
    for (float d = 0.0f; d <= Route->Length; d += 2.0f) {
        const float gap = glm::length(Flat(Route->GetRoutePoint(d).position - at));
        if (gap < best) {
            best = gap;
            routeDistance_ = d;
        }
    }
    // Which forward lane the line lies in, if the route has lanes.
    targetOffset_ = LaneOffset;
    float nearest = 1e30f;
    for (int lane = 1; lane <= 2; ++lane) {
        float offset = 0.0f;
        if (LaneOffsetOf(lane, offset) && std::fabs(offset - LaneOffset) < nearest) {
            nearest = std::fabs(offset - LaneOffset);
            lane_ = lane;
        }
    }
}

bool Autopilot::LaneOffsetOf(int lane, float& offset) {
    const Vector3 at = CarPosition();
    auto gap = [&](float d, Vector3& point) {
        WaypointCircuit::RoutePoint p;
        if (!Route->GetLanePoint(std::max(0.0f, d), static_cast<std::uint8_t>(lane), false, p)) return -1.0f;
        point = p.position;
        return glm::length(Flat(p.position - at));
    };
    Vector3 point(0.0f), best(0.0f);
    float bestGap = 1e30f, bestAt = routeDistance_;
    // Lane distances drift from the route's through the bends: coarse, then fine.
    for (float d = routeDistance_ - kLaneSearch; d <= routeDistance_ + kLaneSearch; d += 2.0f) {
        const float g = gap(d, point);
        if (g < 0.0f) return false;
        if (g < bestGap) {
            bestGap = g;
            bestAt = d;
            best = point;
        }
    }
    for (float d = bestAt - 2.0f; d <= bestAt + 2.0f; d += 0.25f) {
        const float g = gap(d, point);
        if (g >= 0.0f && g < bestGap) {
            bestGap = g;
            best = point;
        }
    }
    const WaypointCircuit::RoutePoint here = RouteAt(routeDistance_);
    const Vector3 right = glm::normalize(
        glm::cross(Vector3(0.0f, 1.0f, 0.0f), Flat(here.direction) + Vector3(0.0f, 0.0f, 1e-6f)));
    offset = glm::dot(Flat(best - here.position), right);
    return true;
}

float Autopilot::CarOnLine(float offset, float from, float to, float* speed) {
    const engine::GameObject* self = &gameObject();
    auto pointAt = [&](float ahead) {
        const WaypointCircuit::RoutePoint p = RouteAt(routeDistance_ + ahead);
        const Vector3 right = glm::normalize(
            glm::cross(Vector3(0.0f, 1.0f, 0.0f), Flat(p.direction) + Vector3(0.0f, 0.0f, 1e-6f)));
        return p.position + right * offset + Vector3(0.0f, CastRadius + 0.3f, 0.0f);
    };
    Vector3 start = pointAt(from);
    for (float a = from; a < to; a += kCastStep) {
        const Vector3 end = pointAt(std::min(a + kCastStep, to));
        const Vector3 sweep = end - start;
        const float length = glm::length(sweep);
        if (length > 1e-3f) {
            float nearest = -1.0f;
            for (const engine::RaycastHit& hit : engine::Physics::SphereCastAll(
                     start, CastRadius, sweep / length, length, engine::Physics::AllLayers,
                     engine::QueryTriggerInteraction::Ignore)) {
                const engine::GameObject* owner = hit.rigidbody()  ? &hit.rigidbody()->gameObject()
                                                  : hit.collider() ? &hit.collider()->gameObject()
                                                                   : nullptr;
                const engine::GameObject* car = CarOf(owner);
                if (car == nullptr || car == self || CarOf(self) == car) continue;
                if (nearest >= 0.0f && hit.distance >= nearest) continue;
                nearest = hit.distance;
                if (speed != nullptr) {
                    const auto* body = car->GetComponent<engine::Rigidbody>();
                    *speed =
                        body != nullptr ? std::max(0.0f, glm::dot(body->velocity(), sweep / length)) : 0.0f;
                }
            }
            if (nearest >= 0.0f) return std::max(0.0f, a + nearest);
        }
        start = end;
    }
    return -1.0f;
}

void Autopilot::WatchAhead() {
    const float speed = std::max(0.0f, Car->CurrentSpeed);
    const float reach = speed * speed / (2.0f * Deceleration) + TrafficGap +
                        speed * speed / (2.0f * StopDeceleration) + 15.0f;
    blockedAt_ = CarOnLine(targetOffset_, 0.0f, reach, &blockedSpeed_);
    if (blockedAt_ < 0.0f) {
        if (detour_) BackIntoLane(reach);
        return;
    }
    if (standing_ >= GiveUpSeconds && blockedSpeed_ < 0.5f && GoRound(reach)) return;
    if (lane_ == 0 || detour_) return;
    // Over to the other lane of this direction when it is clear beside and ahead.
    const int other = 3 - lane_;
    float offset = 0.0f;
    if (!LaneOffsetOf(other, offset)) return;
    if (CarOnLine(offset, -LaneChangeLookBack, reach + TrafficGap, nullptr) >= 0.0f) return;
    lane_ = other;
    targetOffset_ = offset;
    blockedAt_ = -1.0f;
}

bool Autopilot::GoRound(float reach) {
    // The nearest line beside that is clear past the wreck, a car's width at a time, either side.
    for (float step = 2.0f * CastRadius; step <= MaxDetour; step += 2.0f * CastRadius) {
        for (float side : {1.0f, -1.0f}) {
            const float offset = targetOffset_ + side * step;
            if (CarOnLine(offset, -LaneChangeLookBack, reach + TrafficGap, nullptr) >= 0.0f) continue;
            targetOffset_ = offset;
            detour_ = true;
            blockedAt_ = -1.0f;
            standing_ = 0.0f;
            return true;
        }
    }
    return false;
}

void Autopilot::BackIntoLane(float reach) {
    float nearest = 1e30f, best = targetOffset_;
    int bestLane = 0;
    for (int lane = 1; lane <= 2; ++lane) {
        float offset = 0.0f;
        if (LaneOffsetOf(lane, offset) && std::fabs(offset - targetOffset_) < nearest) {
            nearest = std::fabs(offset - targetOffset_);
            best = offset;
            bestLane = lane;
        }
    }
    if (bestLane == 0) {
        detour_ = false;  // a road without lanes: the detour's line is as good as any
        return;
    }
    if (CarOnLine(best, -LaneChangeLookBack, reach + TrafficGap, nullptr) >= 0.0f) return;
    lane_ = bestLane;
    targetOffset_ = best;
    detour_ = false;
}

void Autopilot::Update() {
    if (!Car) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    phaseTime_ += dt;
    brake_ = false;
    handbrake_ = false;
    if (Route)
        Follow(dt);
    else
        Drift(dt);
    Car->UpdateControls(steer_, throttle_, brake_, handbrake_);
}

bool Autopilot::FrontDriven() const {
    return Car->CarConfig.DriveType == DriveType::FWD;
}

float Autopilot::LaunchSpeed() const {
    // A slide fed by the handbrake bleeds speed, so it starts faster.
    return FrontDriven() ? LaunchSpeedKmh + FrontDriveExtraLaunchKmh : LaunchSpeedKmh;
}

float Autopilot::TargetAngle(float angle) const {
    // ... and is held at a shallower angle, which scrubs less of it off.
    return FrontDriven() ? angle - FrontDriveShallowerDegrees : angle;
}

void Autopilot::Drift(float dt) {
    const float sigma = SlideDirection >= 0 ? 1.0f : -1.0f;
    const float angle = sigma * Car->VelocityAngle;
    const float kmh = Car->SpeedInHour();
    const float rawRate = (angle - previousAngle_) / dt;
    previousAngle_ = angle;
    // A light filter: the slide angle moves in steps with the physics, not with the frames.
    angleRate_ += (rawRate - angleRate_) * Clamp(dt * 12.0f, 0.0f, 1.0f);

    auto enter = [this](Phase p) {
        phase_ = p;
        phaseTime_ = 0.0f;
    };
    switch (phase_) {
        case Phase::Launch:
            steer_ = 0.0f;
            throttle_ = 1.0f;
            if (kmh >= LaunchSpeed()) enter(Phase::Kick);
            break;
        case Phase::Kick:
            // Into the turn with the rear wheels locked: the tail steps out.
            steer_ = -sigma;
            throttle_ = 0.7f;
            handbrake_ = true;
            if (angle >= TargetAngle(TargetSlideAngle) * 0.5f || phaseTime_ > 1.5f) {
                steerIntegral_ = 0.0f;
                enter(Phase::Hold);
            }
            break;
        case Phase::Hold: {
            const float error = angle - TargetAngle(TargetSlideAngle);
            steerIntegral_ = Clamp(steerIntegral_ + SteerIntegralGain * error * dt, -1.0f, 1.0f);
            const float counter = SteerGain * error + SteerRateGain * angleRate_ + steerIntegral_;
            steer_ = sigma * Clamp(counter, -1.0f, 1.0f);
            float throttle = 0.6f - ThrottleGain * error - ThrottleRateGain * angleRate_;
            throttle += SpeedGain * std::max(0.0f, MinHoldSpeedKmh - kmh);
            throttle -= SpeedGain * 0.5f * std::max(0.0f, kmh - 2.0f * MinHoldSpeedKmh);
            throttle_ = Clamp(throttle, 0.0f, 1.0f);
            // Driven front wheels pull the car straight: the slide is fed with the handbrake
            // instead, pulled whenever the angle falls short, the engine keeping the speed up.
            if (FrontDriven()) {
                handbrake_ = error < -FrontDriveHandbrakeMargin;
                throttle_ = 1.0f;
            }
            // A slide that died (the car gripped up or stopped) is thrown again.
            if (phaseTime_ > 1.0f && (angle < 5.0f || kmh < 25.0f))
                enter(kmh >= LaunchSpeed() ? Phase::Kick : Phase::Launch);
            break;
        }
        case Phase::Follow:
        case Phase::Stop:
            break;
    }
}

WaypointCircuit::RoutePoint Autopilot::RouteAt(float distance) {
    // Past the end the route runs straight on, as the road's run-off does; the route itself
    // would wrap round to its start.
    const float end = std::max(0.0f, Route->Length - 0.2f);
    WaypointCircuit::RoutePoint p = Route->GetRoutePoint(std::min(distance, end));
    if (distance > end) p.position += Flat(p.direction) * (distance - end);
    return p;
}

Vector3 Autopilot::LinePoint(float distance) {
    const WaypointCircuit::RoutePoint p = RouteAt(distance);
    const Vector3 right =
        glm::normalize(glm::cross(Vector3(0.0f, 1.0f, 0.0f), Flat(p.direction) + Vector3(0.0f, 0.0f, 1e-6f)));
    return p.position + right * LaneOffset;
}

void Autopilot::TrackRoute() {
    const Vector3 at = CarPosition();
    for (int i = 0; i < 400; ++i) {
        const WaypointCircuit::RoutePoint p = RouteAt(routeDistance_);
        if (glm::dot(Flat(at - p.position), Flat(p.direction)) <= 0.0f) break;
        routeDistance_ += 0.5f;
    }
}

float Autopilot::TargetSpeed(float speed) {
    const float length = Route->Length;
    float target = CruiseSpeedKmh / C::KPHMult;
    const float horizon = speed * speed / (2.0f * Deceleration) + 30.0f;
    // Each sample's far direction is the next sample's near one, so the route is read once per
    // point. (It is taken over only where both ways of adding up the distance agree to the bit,
    // which they do while the distances are whole half metres.)
    float nearAt = std::numeric_limits<float>::quiet_NaN();
    Vector3 near(0.0f);
    for (float ahead = 0.0f; ahead <= horizon; ahead += kCurvatureStep) {
        const float d = routeDistance_ + ahead;
        if (d >= length + kBeyondEnd) {
            // Stop just past the end of the route.
            target = std::min(target, std::sqrt(2.0f * Deceleration * std::max(0.0f, ahead - 1.0f)));
            break;
        }
        if (!(d == nearAt)) near = RouteAt(d).direction;
        const float farAt = d + kCurvatureStep;
        const Vector3 far = RouteAt(farAt).direction;
        const float turn = TurnBetween(near, far);
        nearAt = farAt;
        near = far;
        const float curvature = turn / kCurvatureStep;
        if (curvature < 1e-4f) continue;
        const float corner = std::sqrt(LateralGrip / curvature);
        target = std::min(target, std::sqrt(corner * corner + 2.0f * Deceleration * ahead));
    }
    return target;
}

float Autopilot::BendAhead(float from, float to, float& side) {
    float tightest = 0.0f;
    side = 0.0f;
    for (float ahead = from; ahead < to; ahead += kCurvatureStep) {
        const Vector3 a = Flat(RouteAt(routeDistance_ + ahead).direction);
        const Vector3 b = Flat(RouteAt(routeDistance_ + ahead + kCurvatureStep).direction);
        const float turn = std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b));  // > 0: a left-hand bend
        const float curvature = std::fabs(turn) / kCurvatureStep;
        if (curvature <= tightest) continue;
        tightest = curvature;
        side = turn > 0.0f ? -1.0f : 1.0f;
    }
    return tightest;
}

bool Autopilot::NeighboursClear(float speed) {
    const float reach = DriftClearSeconds * speed + 20.0f;
    for (float side : {-1.0f, 1.0f})
        if (CarOnLine(targetOffset_ + side * DriftClearMetres, -5.0f, reach, nullptr) >= 0.0f) return false;
    return true;
}

void Autopilot::FilterSlideRate(float angle, float dt) {
    const float rawRate = (angle - previousAngle_) / dt;
    previousAngle_ = angle;
    // A light filter: the slide angle moves in steps with the physics, not with the frames.
    angleRate_ += (rawRate - angleRate_) * Clamp(dt * 12.0f, 0.0f, 1.0f);
}

bool Autopilot::DriftBend(float dt, float wanted, float across, float alpha, float lookAhead) {
    driftTime_ += dt;
    driftRest_ = std::max(0.0f, driftRest_ - dt);
    auto enter = [this](RaceDrift state) {
        if (state == RaceDrift::Grip && raceDrift_ != RaceDrift::Grip) driftRest_ = DriftRestSeconds;
        raceDrift_ = state;
        driftTime_ = 0.0f;
    };
    const float speed = Car->CurrentSpeed;
    const float kmh = Car->SpeedInHour();
    const float VA = Car->VelocityAngle;
    // Sliding, the car goes where its velocity points, not where its nose does: the point of the
    // line is aimed at from the velocity, and the front wheels are set along that, past the car's
    // own counter-steer help, with `counter` degrees more towards the velocity on top.
    auto slideSteer = [&](float counter) {
        const float alphaV = (alpha - VA) / 57.29578f;
        float wheel = std::atan(2.0f * kWheelBase * std::sin(alphaV) / lookAhead) * 57.29578f;
        wheel -= DriftCrossTrackGain * across;
        wheel += VA + counter - Car->HelpSteerPower() * VA;
        return Clamp(wheel / std::max(1.0f, Car->MaxSteerAngle()), -1.0f, 1.0f);
    };
    const bool clear = DriftInRace && phase_ == Phase::Follow && blockedAt_ < 0.0f && !detour_ &&
                       RaceLink::CurrentOrDefault().RaceIsStarted();
    if (!clear && raceDrift_ != RaceDrift::Grip) enter(RaceDrift::Grip);
    const float tight = 1.0f / std::max(1.0f, DriftBendRadius);
    float side = 0.0f;
    if (raceDrift_ == RaceDrift::Grip) {
        if (std::fabs(VA) > GripSlideAngle && kmh > 20.0f && DriftInRace) {
            // A slide it did not ask for, or one it gave up: caught along the velocity.
            steer_ = slideSteer(SlideSteerGain * VA);
            throttle_ = std::min(throttle_, 0.4f);
            brake_ = false;
            return true;
        }
        if (!clear || driftRest_ > 0.0f) return false;
        // Thrown in a little before the bend: the slide takes a moment to build.
        const float bend = BendAhead(0.0f, std::max(15.0f, 0.8f * speed), side);
        if (kmh < DriftEntryKmh || kmh > DriftMaxKmh || bend < tight || std::fabs(across) > DriftEntryMetres)
            return false;
        if (!NeighboursClear(speed)) return false;
        driftSide_ = side;
        neighbourScan_ = DriftScanSeconds;
        enter(RaceDrift::Entry);
    }
    // The lanes beside are looked at again now and then: a slide swings the tail across them.
    neighbourScan_ -= dt;
    if (neighbourScan_ <= 0.0f) {
        neighbourScan_ = DriftScanSeconds;
        if (!NeighboursClear(speed)) {
            enter(RaceDrift::Grip);
            return DriftBend(0.0f, wanted, across, alpha, lookAhead);
        }
    }
    // The slide's angle towards the inside of the bend, and how far the car is inside its line.
    const float angle = -driftSide_ * VA;
    const float rate = -driftSide_ * angleRate_;
    const float inside = driftSide_ * across;
    const bool lost = angle > 70.0f || (raceDrift_ == RaceDrift::Slide && driftTime_ > 0.6f && angle < 3.0f);
    if (kmh < 0.6f * DriftEntryKmh || lost || inside > DriftInsideMetres || -inside > DriftOutsideMetres) {
        enter(RaceDrift::Grip);
        return DriftBend(0.0f, wanted, across, alpha, lookAhead);
    }
    float near = BendAhead(0.0f, std::max(10.0f, 0.4f * speed), side);
    if (raceDrift_ == RaceDrift::Slide && near < 0.5f * tight && driftTime_ > 0.5f) {
        // The bend is over: the slide is caught and the car straightens.
        enter(RaceDrift::Grip);
        return DriftBend(0.0f, wanted, across, alpha, lookAhead);
    }
    if (near >= tight && side != driftSide_) {
        // An S-bend: the slide swings over to the other side.
        driftSide_ = side;
        near = 0.0f;
    }
    // Running wide, the slide grows: the nose turns in and the tyres push the car inwards.
    const float target = Clamp(TargetAngle(RaceSlideAngle) - DriftLineAngleGain * inside, 12.0f, 40.0f);
    const float error = angle - target;
    steer_ = slideSteer(-driftSide_ * SlideSteerGain * error);
    // A slide turns the car by what its tyres give sideways, so the tighter the bend and the
    // wider the car runs, the slower it must go.
    float ahead = 0.0f;
    const float curvature = std::max(BendAhead(0.0f, std::max(15.0f, 0.8f * speed), ahead), 1e-4f);
    const float slideSpeed = std::min(wanted + 3.0f, std::sqrt(DriftLateral / curvature)) +
                             DriftLineGain / 3.6f * std::min(inside, 0.0f);
    float throttle = 0.6f - ThrottleGain * error - ThrottleRateGain * rate;
    throttle += 0.1f * (slideSpeed - speed);
    throttle_ = Clamp(throttle, 0.0f, 1.0f);
    brake_ = false;
    if (FrontDriven()) {
        handbrake_ = error < -FrontDriveHandbrakeMargin;
        throttle_ = speed < slideSpeed ? 1.0f : 0.3f;
    }
    if (raceDrift_ == RaceDrift::Entry) {
        // The tail is sent out with the handbrake.
        handbrake_ = true;
        throttle_ = 0.6f;
        if (angle >= DriftKickShare * target || driftTime_ > 0.6f) enter(RaceDrift::Slide);
    }
    return true;
}

void Autopilot::Follow(float dt) {
    TrackRoute();
    FilterSlideRate(Car->VelocityAngle, dt);
    if (WatchTraffic) {
        scanTimer_ -= dt;
        if (scanTimer_ <= 0.0f) {
            scanTimer_ = ScanInterval;
            WatchAhead();
        }
    } else {
        blockedAt_ = -1.0f;
    }
    // A lane change moves the line across at a steady pace.
    LaneOffset += Clamp(targetOffset_ - LaneOffset, -LaneChangeSpeed * dt, LaneChangeSpeed * dt);
    const float speed = Car->CurrentSpeed;
    const float lookAhead = Clamp(LookAheadTime * speed + 5.0f, 6.0f, 30.0f);
    Vector3 target = LinePoint(routeDistance_ + lookAhead);
    // A car steered for a point of the line runs wide of a bend (the tyres slip, and the steering
    // help turns the wheels out of the slip), the more the faster: it aims inside the bend by a
    // share of the bow between the line and its chord to that point (lookAhead² × curvature / 2),
    // a small share slow and more than the whole bow at speed. Tuned on the four tracks' lines.
    {
        const float half = routeDistance_ + 0.5f * lookAhead;
        const Vector3 a = Flat(RouteAt(half - 2.5f).direction), b = Flat(RouteAt(half + 2.5f).direction);
        const float turn = std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b));  // > 0: a left-hand bend
        const float curvature = turn / 5.0f;
        const WaypointCircuit::RoutePoint ahead = RouteAt(routeDistance_ + lookAhead);
        const Vector3 aheadRight = glm::normalize(
            glm::cross(Vector3(0.0f, 1.0f, 0.0f), Flat(ahead.direction) + Vector3(0.0f, 0.0f, 1e-6f)));
        const float fast = Clamp((speed - 15.0f) / 18.0f, 0.0f, 1.0f);
        const float share = CutCompensation + (FastCutCompensation - CutCompensation) * fast;
        target -= aheadRight * (0.5f * lookAhead * lookAhead * curvature * share);
    }
    const Vector3 local = glm::inverse(CarRotation()) * (target - CarPosition());
    const float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
    float wheel = std::atan(2.0f * kWheelBase * std::sin(alpha) / lookAhead) * 57.29578f;
    // Pure pursuit alone lets a car that runs wide (the tyres slip, and the steering help turns the
    // wheels out of the slip) settle off the line: the distance across it steers it back.
    const WaypointCircuit::RoutePoint here = RouteAt(routeDistance_);
    const Vector3 right = glm::normalize(
        glm::cross(Vector3(0.0f, 1.0f, 0.0f), Flat(here.direction) + Vector3(0.0f, 0.0f, 1e-6f)));
    const float across = glm::dot(Flat(CarPosition() - LinePoint(routeDistance_)), right);
    wheel -= CrossTrackGain * across;
    // The steering help turns the wheels out of the tyres' small slip in every bend, which
    // makes the car run wide; while the car grips, that is taken back out. In a real slide it
    // is left alone: there it catches the car.
    // It fades out towards GripSlideAngle: a sudden step in the wheel as the slide crosses it
    // would kick the car into a weave.
    if (Car->SpeedInHour() > Car->MinSpeedForSteerHelp() && Car->CarDirection() == 1 &&
        std::fabs(Car->VelocityAngle) < GripSlideAngle)
        wheel -= HelpCompensation * (1.0f - std::fabs(Car->VelocityAngle) / GripSlideAngle) *
                 Car->HelpSteerPower() * Car->VelocityAngle;
    const float lock = std::max(1.0f, Car->MaxSteerAngle());
    steer_ = Clamp(wheel / lock, -1.0f, 1.0f);

    float wanted = TargetSpeed(speed);
    // Behind a car it cannot pass: stop short of it, or go at its pace far enough back to stop
    // behind it should it stop dead (traffic does, at any knock).
    if (blockedAt_ >= 0.0f) {
        const float gap = TrafficGap + blockedSpeed_ * blockedSpeed_ / (2.0f * StopDeceleration);
        float behind =
            std::sqrt(blockedSpeed_ * blockedSpeed_ + 2.0f * Deceleration * std::max(0.0f, blockedAt_ - gap));
        // Closer than the gap it drops back, down to standing at half the standing gap.
        if (blockedAt_ < gap)
            behind = blockedSpeed_ *
                     Clamp((blockedAt_ - 0.5f * TrafficGap) / (gap - 0.5f * TrafficGap), 0.0f, 1.0f);
        wanted = std::min(wanted, behind);
    }
    phase_ = routeDistance_ >= Route->Length ? Phase::Stop : Phase::Follow;
    standing_ = blockedAt_ >= 0.0f && speed < 1.0f ? standing_ + dt : 0.0f;
    if (wanted < 0.5f) {
        // Standing behind a car: held on the brake, or the cruising throttle below would creep on.
        throttle_ = 0.0f;
        brake_ = true;
    } else if (speed < wanted - 0.5f) {
        throttle_ = Clamp((wanted - speed) * 0.5f, 0.3f, 1.0f);
        // Out of a bend a strong car steps its tail out under full power: ease off while it slides.
        // (At a crawl the angle says nothing of a slide: a car turning round there needs the power.)
        if (std::fabs(Car->VelocityAngle) > GripSlideAngle * 0.5f && Car->SpeedInHour() > 25.0f)
            throttle_ = std::min(throttle_, 0.4f);
    } else if (speed > wanted + 1.0f) {
        throttle_ = 0.0f;
        // Braking hard in a bend swings the tail out; while the car slides it only lifts.
        brake_ = std::fabs(Car->VelocityAngle) < GripSlideAngle * 0.5f;
    } else {
        throttle_ = 0.2f;
    }
    if (reversing_ <= 0.0f) DriftBend(dt, wanted, across, alpha * 57.29578f, lookAhead);
    // Wedged against a wall or a wreck after a crash: back off, wheels the other way, and go again.
    if (reversing_ > 0.0f) {
        reversing_ -= dt;
        throttle_ = -0.7f;
        brake_ = false;
        steer_ = -steer_;
        return;
    }
    const bool pushing =
        throttle_ > 0.0f && std::fabs(speed) < 0.5f && RaceLink::CurrentOrDefault().RaceIsStarted();
    wedged_ = pushing ? wedged_ + dt : 0.0f;
    if (wedged_ >= WedgedSeconds) {
        wedged_ = 0.0f;
        reversing_ = ReverseSeconds;
    }
}

engine::Vector3 Autopilot::CarPosition() const {
    const auto* body = gameObject().GetComponent<engine::Rigidbody>();
    return body != nullptr ? body->position() : transform().position();
}

engine::Quaternion Autopilot::CarRotation() const {
    const auto* body = gameObject().GetComponent<engine::Rigidbody>();
    return body != nullptr ? body->rotation() : transform().rotation();
}
