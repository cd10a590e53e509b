/*
 * Answers cost and increase questions about one upgrade track by two routes: sums cut the
 * requested count down to the table, while single-stage lookups pass through StageAt, which logs
 * and rejects numbers outside it.
 */
#include "car/definition/CarTuning.h"

#include <fmt/format.h>

#include <algorithm>

#include "car/definition/CarUpgradeLevels.h"
#include "engine/core/Log.h"

float CarTuning::SumIncrease(int count) const {
    const int n = std::min(count, Count());
    float sum = 0.0f;
    // A zero or negative count skips the loop and gives 0.
    for (int i = 0; i < n; ++i) sum += Stages[static_cast<size_t>(i)].Increase;
    return sum;
}

float CarTuning::CurrentIncrease(int id) const {
    return SumIncrease(CarUpgradeLevels::Level(id, Type));
}

const CarTuningStage* CarTuning::StageAt(int stage) const {
    if (stage < 1 || stage > Count()) {
        engine::Log::Error(fmt::format("CarTuning {}: no stage {} (stages 1 to {})", CarTuningTypeName(Type),
                                       stage, Count()));
        return nullptr;
    }
    // Stage 1 sits at index 0.
    return &Stages[static_cast<size_t>(stage - 1)];
}

std::uint32_t CarTuning::GetCost(int stage) const {
    const CarTuningStage* s = StageAt(stage);
    return s ? s->Cost : 0;
}

float CarTuning::GetIncrease(int stage) const {
    const CarTuningStage* s = StageAt(stage);
    return s ? s->Increase : 0.0f;
}
