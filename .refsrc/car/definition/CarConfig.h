#pragma once
// The physical configuration of a car: engine, gearbox, brakes, durability and the five upgrade
// tracks. A new record holds the defaults below; car assets override what they need.
#include <vector>

#include "car/definition/CarTuning.h"
#include "car/definition/DriveType.h"
#include "engine/math/AnimationCurve.h"

struct CarConfig {
    float MaxSteerAngle = 25.0f;  // degrees; base of Control
    ::DriveType DriveType = ::DriveType::RWD;
    bool AutomaticGearBox = true;
    float MaxMotorTorque = 150.0f;  // newton metres; base of Power
    // Torque factor against engine speed in thousands of revolutions per minute.
    engine::AnimationCurve MotorTorqueFromRpmCurve;
    float MaxRPM = 7000.0f;
    float MinRPM = 700.0f;
    float CutOffRPM = 6800.0f;
    float CutOffOffsetRPM = 500.0f;
    float ProbabilityBackfire = 0.2f;
    float RpmToNextGear = 6500.0f;
    float RpmToPrevGear = 4500.0f;
    float MaxForwardSlipToBlockChangeGear = 0.5f;
    float RpmEngineToRpmWheelsLerpSpeed = 15.0f;
    std::vector<float> GearsRatio;  // forward gears, first gear first
    float MainRatio = 0.0f;         // final drive; base of Top speed
    float ReversGearRatio = 0.0f;
    float MaxBrakeTorque = 1000.0f;  // base of Brakes
    float MaxHandbrakeTorque = 700.0f;
    float TargetSpeedIfBrakingGround = 20.0f;  // km/h
    float BrakingSpeedOneWheelTime = 2.0f;
    float MaxDurability = 5.0f;  // hit points; base of Durability
    CarTuning Power{CarTuningType::Power};
    CarTuning TopSpeed{CarTuningType::TopSpeed};
    CarTuning Control{CarTuningType::Control};
    CarTuning Braking{CarTuningType::Braking};
    CarTuning Durability{CarTuningType::Durability};
    float ScoreMultiplier = 1.0f;
    float ScoreMultiplierPerUpgrade = 0.1f;

    const CarTuning& Tuning(CarTuningType type) const;
    CarTuning& Tuning(CarTuningType type);

    // Effective values of car `id` on the road: base plus its completed upgrade stages.
    float EffectiveMaxSteerAngle(int id) const { return MaxSteerAngle + Control.CurrentIncrease(id); }
    float EffectiveMainRatio(int id) const { return MainRatio + TopSpeed.CurrentIncrease(id); }
    float EffectiveMaxBrakeTorque(int id) const { return MaxBrakeTorque + Braking.CurrentIncrease(id); }
    float EffectiveMaxDurability(int id) const { return MaxDurability + Durability.CurrentIncrease(id); }
    // Engine torque shared out over the driven wheels.
    float MotorTorquePerDrivenWheel(int id) const;
    // Reverse × final drive, neutral 0, then every forward gear × final drive.
    std::vector<float> AllGearsRatio(int id) const;

    friend bool operator==(const CarConfig&, const CarConfig&) = default;
};
