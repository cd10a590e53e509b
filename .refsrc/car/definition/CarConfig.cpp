/*
 * Picks upgrade tracks by type and derives a car's torque per driven wheel and gear ratios from
 * base figures plus completed stages.
 */
#include "car/definition/CarConfig.h"

const CarTuning& CarConfig::Tuning(CarTuningType type) const {
    return TuningTrackOf(*this, type);
}

CarTuning& CarConfig::Tuning(CarTuningType type) {
    return TuningTrackOf(*this, type);
}

float CarConfig::MotorTorquePerDrivenWheel(int id) const {
    return (MaxMotorTorque + Power.CurrentIncrease(id)) / static_cast<float>(DrivenWheelCount(DriveType));
}

// Index 0 is reverse and 1 neutral, so forward gear n sits at n + 1.
std::vector<float> CarConfig::AllGearsRatio(int id) const {
    const float finalDrive = EffectiveMainRatio(id);
    std::vector<float> all;
    all.reserve(GearsRatio.size() + 2);
    all.push_back(ReversGearRatio * finalDrive);
    all.push_back(0.0f);
    for (float ratio : GearsRatio) all.push_back(ratio * finalDrive);
    return all;
}
