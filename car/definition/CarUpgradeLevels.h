#pragma once
// Where the car definitions read the player's completed upgrade stages. The profile lives above the
// car framework, so the profile layer plugs its lookup in here at start-up; until then (and in
// tests that set nothing) every car counts as not upgraded.
#include <functional>

#include "car/definition/CarTuningType.h"

class CarUpgradeLevels {
public:
    // Completed stages of car `carId` in `type`; 0 when the car has no upgrade record.
    using Source = std::function<int(int carId, CarTuningType type)>;

    // An empty source restores "no upgrades anywhere".
    static void SetSource(Source source);
    static bool HasSource();

    // Never negative: a damaged record cannot take stages away from the base values.
    static int Level(int carId, CarTuningType type);
    // Sum of the five levels.
    static int Total(int carId);
};
