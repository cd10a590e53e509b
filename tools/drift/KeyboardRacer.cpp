#include "tools/drift/KeyboardRacer.h"

#include <algorithm>
#include <cmath>

#include "car/WaypointCircuit.h"
#include "car/handling/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

Vector3 RightOf(const Vector3& direction) {
    const Vector3 flat = Flat(direction);
    const float length = glm::length(flat);
    if (length < 1e-5f) return Vector3(1.0f, 0.0f, 0.0f);
    return glm::cross(Vector3(0.0f, 1.0f, 0.0f), flat / length);
}

// Signed angle in degrees from `from` to `to` in the ground plane, positive to the right.
float TurnTo(const Vector3& from, const Vector3& to) {
    const Vector3 a = Flat(from), b = Flat(to);
    return std::atan2(a.z * b.x - a.x * b.z, glm::dot(a, b)) * 57.29578f;
}

}  // namespace

int KeyboardRacer::TapKey::Follow(float wanted, float dt, float minTap, int lowest, int highest) {
    // How much of the wanted amount the finger may owe before it taps (key-seconds).
    constexpr float kWindow = 0.08f;
    wanted = std::clamp(wanted, static_cast<float>(lowest), static_cast<float>(highest));
    debt = std::clamp(debt + (wanted - static_cast<float>(level)) * dt, -2.0f * kWindow, 2.0f * kWindow);
    held += dt;
    const int next = std::clamp(static_cast<int>(std::lround(wanted + debt / kWindow)), lowest, highest);
    if (next != level && held >= minTap) {
        level = next;
        held = 0.0f;
    }
    return level;
}

KeyboardRacer::KeyboardRacer(WaypointCircuit& route, KeyboardRacerSettings settings)
    : route_(&route), settings_(settings) {}

Vector3 KeyboardRacer::LinePoint(float distance) const {
    const WaypointCircuit::RoutePoint p = route_->GetRoutePoint(std::clamp(distance, 0.0f, route_->Length));
    return p.position + RightOf(p.direction) * settings_.laneOffset;
}

float KeyboardRacer::SpeedFor(float speed) const {
    // What the tyres hold round each bend ahead, and what the brakes can shed before it.
    constexpr float kStep = 5.0f;
    float wanted = settings_.cruiseKmh / 3.6f;
    const float horizon = speed * speed / (2.0f * settings_.deceleration) + 30.0f;
    for (float ahead = 0.0f; ahead <= horizon; ahead += kStep) {
        const float d = routeDistance_ + ahead;
        if (d + kStep > route_->Length) break;
        const float turn =
            std::fabs(TurnTo(route_->GetRoutePoint(d).direction, route_->GetRoutePoint(d + kStep).direction));
        const float curvature = turn / 57.29578f / kStep;
        if (curvature < 1e-4f) continue;
        const float corner = std::sqrt(settings_.lateralGrip / curvature);
        wanted = std::min(wanted, std::sqrt(corner * corner + 2.0f * settings_.deceleration * ahead));
    }
    return wanted;
}

const KeyboardKeys& KeyboardRacer::Drive(const CarController& car, float dt) {
    if (dt <= 0.0f) return keys_;
    const KeyboardRacerSettings& s = settings_;
    time_ += dt;
    const auto* body = car.gameObject().GetComponent<engine::Rigidbody>();
    const Vector3 position = body != nullptr ? body->position() : car.transform().position();
    seen_.push_back({time_, position, car.transform().forward(), car.CurrentSpeed, car.VelocityAngle});
    // What the player has taken in by now.
    const Seen* now = &seen_.front();
    for (const Seen& x : seen_)
        if (x.time <= time_ - s.reactionSeconds + 1e-6f) now = &x;
    while (seen_.size() > 1 && seen_[1].time <= time_ - s.reactionSeconds - 0.5f) seen_.pop_front();

    // The point of the route beside the car, followed forwards; the first time, searched for.
    if (!started_) {
        float best = 1e30f;
        for (float d = 0.0f; d <= route_->Length; d += 2.0f) {
            const float gap = glm::length(Flat(route_->GetRoutePoint(d).position - now->position));
            if (gap < best) {
                best = gap;
                routeDistance_ = d;
            }
        }
        started_ = true;
    }
    for (int i = 0; i < 400 && routeDistance_ < route_->Length; ++i) {
        const WaypointCircuit::RoutePoint p = route_->GetRoutePoint(routeDistance_);
        if (glm::dot(Flat(now->position - p.position), Flat(p.direction)) <= 0.0f) break;
        routeDistance_ += 0.5f;
    }
    const WaypointCircuit::RoutePoint here = route_->GetRoutePoint(routeDistance_);
    offLine_ = glm::dot(Flat(now->position - LinePoint(routeDistance_)), RightOf(here.direction));

    // Steering: towards the point ahead, and back onto the line.
    const float lookAhead = std::max(s.minLookAhead, s.lookAheadSeconds * now->speed);
    const float toPoint = TurnTo(now->forward, LinePoint(routeDistance_ + lookAhead) - now->position);
    // A car that slides is caught by steering where it goes. (Barely moving, the angle between the
    // nose and the velocity says nothing.)
    const float slide = now->speed > 5.0f ? now->slide : 0.0f;
    const float steer =
        s.steerPerDegree * toPoint - s.steerPerMetre * offLine_ + s.steerPerSlideDegree * slide;
    const int side = steer_.Follow(steer, dt, s.minTapSeconds, -1, 1);

    // Speed: lifts for the bend ahead, brakes when well over it.
    const float wanted = SpeedFor(now->speed);
    wantedKmh_ = wanted * 3.6f;
    const float over = (now->speed - wanted) * 3.6f;
    const bool sliding = std::fabs(slide) > s.liftSlideDegrees;
    const int gas = throttle_.Follow(over < 0.0f && !sliding ? std::min(1.0f, -over / 10.0f + 0.3f) : 0.0f,
                                     dt, s.minTapSeconds, 0, 1);

    const KeyboardKeys before = keys_;
    keys_.left = side < 0;
    keys_.right = side > 0;
    keys_.up = gas > 0;
    keys_.down = over > s.brakeOverKmh && !sliding;
    keys_.handbrake = false;
    taps_ += (keys_.left && !before.left) + (keys_.right && !before.right) + (keys_.up && !before.up);
    return keys_;
}

void KeyboardRacer::Press(engine::InputState& input) const {
    input.SetKey(engine::KeyCode::LeftArrow, keys_.left);
    input.SetKey(engine::KeyCode::RightArrow, keys_.right);
    input.SetKey(engine::KeyCode::UpArrow, keys_.up);
    input.SetKey(engine::KeyCode::DownArrow, keys_.down);
}
