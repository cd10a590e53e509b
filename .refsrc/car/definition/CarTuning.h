#pragma once
// One upgrade track of a car (power, top speed, control, braking or durability): its stages in the
// order the player buys them.
#include <cstdint>
#include <vector>

#include "car/definition/CarTuningStage.h"
#include "car/definition/CarTuningType.h"

class CarTuning {
public:
    CarTuning() = default;
    explicit CarTuning(CarTuningType type, std::vector<CarTuningStage> stages = {})
        : Type(type), Stages(std::move(stages)) {}

    CarTuningType Type = CarTuningType::Power;
    std::vector<CarTuningStage> Stages;

    int Count() const { return static_cast<int>(Stages.size()); }

    // Increase of the first `count` stages; stages beyond the table add nothing.
    float SumIncrease(int count) const;
    // Fully upgraded.
    float TotalIncrease() const { return SumIncrease(Count()); }
    // Completed stages of car `id` in this track.
    float CurrentIncrease(int id) const;

    // Stage numbers count from 1. A stage outside the table is an error in the caller: it is
    // logged and reads as cost 0 and increase 0.
    std::uint32_t GetCost(int stage) const;
    float GetIncrease(int stage) const;

    friend bool operator==(const CarTuning&, const CarTuning&) = default;

private:
    const CarTuningStage* StageAt(int stage) const;
};
