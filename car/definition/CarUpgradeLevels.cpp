/*
 * Forwards level queries to one process-wide callback, held in a function-local static so that it
 * exists before whichever call first needs it.
 */
#include "car/definition/CarUpgradeLevels.h"

#include <algorithm>
#include <utility>

namespace {
CarUpgradeLevels::Source& CurrentSource() {
    static CarUpgradeLevels::Source source;
    return source;
}
}  // namespace

void CarUpgradeLevels::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

bool CarUpgradeLevels::HasSource() {
    return static_cast<bool>(CurrentSource());
}

int CarUpgradeLevels::Level(int carId, CarTuningType type) {
    const Source& source = CurrentSource();
    // An empty std::function throws when called, hence the test; a source value of -2 gives 0.
    return source ? std::max(0, source(carId, type)) : 0;
}

int CarUpgradeLevels::Total(int carId) {
    int total = 0;
    for (CarTuningType type : kAllCarTuningTypes) total += Level(carId, type);
    return total;
}
