/*
 * Looks the Source service up afresh on each read, so a source provided later counts from the next
 * call; Total sums the already clamped levels.
 */
#include "car/definition/CarUpgradeLevels.h"

#include <algorithm>

#include "engine/core/Engine.h"

bool CarUpgradeLevels::HasSource() {
    return engine::FindService<Source>() != nullptr;
}

int CarUpgradeLevels::Level(int carId, CarTuningType type) {
    const Source* source = engine::FindService<Source>();
    return source ? std::max(0, source->Level(carId, type)) : 0;
}

int CarUpgradeLevels::Total(int carId) {
    int total = 0;
    for (CarTuningType type : kAllCarTuningTypes) total += Level(carId, type);
    return total;
}
