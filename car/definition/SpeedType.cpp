#include "car/definition/SpeedType.h"

namespace {
// Same values as the game's constants (C::KPHMult, C::MPHMult).
constexpr float kKphMult = 3.6f;
constexpr float kMphMult = 2.236936f;
}  // namespace

float SpeedTypeMultiplier(SpeedType type) {
    return type == SpeedType::MPH ? kMphMult : kKphMult;
}
