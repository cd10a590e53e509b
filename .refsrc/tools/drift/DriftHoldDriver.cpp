#include "tools/drift/DriftHoldDriver.h"

#include <algorithm>

#include "car/handling/CarController.h"

DriftInputs DriftHoldDriver::Drive(const CarController& car, float dt) {
    DriftInputs in;
    if (dt <= 0.0f) return in;
    const DriftHoldSettings& s = settings_;
    const float sigma = s.direction >= 0 ? 1.0f : -1.0f;
    const float angle = sigma * car.VelocityAngle;
    const float kmh = car.SpeedInHour();
    // The slide angle moves with the physics steps, not the frames: a light filter on its rate.
    const float rawRate = (angle - previousAngle_) / dt;
    previousAngle_ = angle;
    angleRate_ += (rawRate - angleRate_) * std::clamp(dt * 15.0f, 0.0f, 1.0f);
    phaseTime_ += dt;

    switch (phase_) {
        case Phase::Launch:
            in.vertical = 1.0f;
            if (kmh >= s.entryKmh) Enter(Phase::Kick);
            break;
        case Phase::Kick:
            in.horizontal = -sigma;  // into the turn
            if (s.kick == DriftKick::Handbrake)
                in.handbrake = true;
            else if (s.kick == DriftKick::PowerOver)
                in.vertical = 1.0f;
            if (angle >= s.kickAngle || phaseTime_ > s.kickSeconds) Enter(Phase::Hold);
            break;
        case Phase::Hold: {
            const float error = angle - s.targetAngle;
            steerIntegral_ = std::clamp(steerIntegral_ + s.steerIntegralGain * error * dt, -0.7f, 0.7f);
            in.horizontal =
                sigma *
                std::clamp(s.steerGain * error + s.steerRateGain * angleRate_ + steerIntegral_, -1.0f, 1.0f);
            // Throttle on a rear-driven wheel swings the tail out; on driven front wheels it pulls
            // the nose straight, so a front-driven slide is fed by lifting off instead.
            const float feeds = car.CarConfig.DriveType == DriveType::FWD ? -1.0f : 1.0f;
            float throttle =
                s.throttleBase - feeds * (s.throttleGain * error + s.throttleRateGain * angleRate_);
            if (kmh < s.minKmh) throttle = std::max(throttle, 0.5f + 0.1f * (s.minKmh - kmh));
            in.vertical = std::clamp(throttle, 0.0f, 1.0f);
            if (s.keyboard) {
                // A key is down or not: steering is full or none, the throttle too.
                in.horizontal = in.horizontal > 0.33f ? 1.0f : (in.horizontal < -0.33f ? -1.0f : 0.0f);
                in.vertical = in.vertical > 0.5f ? 1.0f : 0.0f;
            }
            if (phaseTime_ >= s.holdSeconds) Enter(Phase::Recover);
            break;
        }
        case Phase::Recover:
            // Counter-steer the slide away and drive on gently.
            in.horizontal =
                sigma * std::clamp(s.steerGain * angle + s.steerRateGain * angleRate_, -1.0f, 1.0f);
            in.vertical = 0.3f;
            break;
    }
    return in;
}

void DriftHoldDriver::Enter(Phase phase) {
    phase_ = phase;
    phaseTime_ = 0.0f;
}

std::string_view DriftHoldDriver::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Launch:
            return "launch";
        case Phase::Kick:
            return "kick";
        case Phase::Hold:
            return "hold";
        case Phase::Recover:
            return "recover";
    }
    return "?";
}
