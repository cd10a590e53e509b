#pragma once
// A scripted drifter for measuring how the cars slide: get to speed, throw the tail out (handbrake
// flick or power-over), then hold the slide with counter-steer proportional to the slide angle
// and throttle, the way a player would with a keyboard. Used by kestova-drift-probe and the
// drift-hold test; it reads only what the car shows a driver (slide angle, speed, yaw).
#include <string_view>

class CarController;

struct DriftInputs {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool brake = false;
    bool handbrake = false;
};

enum class DriftKick { Handbrake, PowerOver, Lift };  // Lift: full steer off the throttle

struct DriftHoldSettings {
    int direction = 1;  // +1: a left-hand slide (the velocity to the right of the nose)
    DriftKick kick = DriftKick::Handbrake;
    float entryKmh = 75.0f;           // speed at which the kick starts
    float targetAngle = 35.0f;        // slide angle held, degrees
    float kickAngle = 5.0f;           // the kick ends once the slide is this deep
    float kickSeconds = 1.5f;         // ... or after this long
    float steerGain = 0.05f;          // steer input per degree of slide-angle error
    float steerRateGain = 0.015f;     // steer input per degree per second of slide-angle change
    float steerIntegralGain = 0.02f;  // steer input per degree-second of error (trims the hold)
    float throttleBase = 0.6f;
    float throttleGain = 0.03f;      // throttle per degree the slide is short of the target
    float throttleRateGain = 0.01f;  // throttle taken off per degree per second of growth
    float minKmh = 45.0f;            // below this the throttle goes in whatever the angle
    float holdSeconds = 12.0f;       // then the driver straightens up (recover)
    bool keyboard = false;           // inputs only full, half-way or off, as from keys
};

class DriftHoldDriver {
public:
    enum class Phase { Launch, Kick, Hold, Recover };

    explicit DriftHoldDriver(DriftHoldSettings settings = {}) : settings_(settings) {}

    // One frame of driving: the inputs to hand to CarController::UpdateControls.
    DriftInputs Drive(const CarController& car, float dt);

    Phase phase() const { return phase_; }
    float phaseTime() const { return phaseTime_; }
    const DriftHoldSettings& settings() const { return settings_; }
    DriftHoldSettings& settings() { return settings_; }

    static std::string_view PhaseName(Phase phase);

private:
    void Enter(Phase phase);

    DriftHoldSettings settings_;
    Phase phase_ = Phase::Launch;
    float phaseTime_ = 0.0f;
    float previousAngle_ = 0.0f;
    float angleRate_ = 0.0f;
    float steerIntegral_ = 0.0f;
};
