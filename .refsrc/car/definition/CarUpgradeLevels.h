#pragma once
// Where the car definitions read the player's completed upgrade stages. The profile lives above the
// car framework, so the profile layer provides a Source as a service on the engine at start-up;
// until then (and in tests that provide none) every car counts as not upgraded.
#include "car/definition/CarTuningType.h"

class CarUpgradeLevels {
public:
    class Source {
    public:
        virtual ~Source() = default;
        // Completed stages of car `carId` in `type`; 0 when the car has no upgrade record.
        virtual int Level(int carId, CarTuningType type) const = 0;
    };

    // A source is provided on the current engine.
    static bool HasSource();

    // Never negative: a damaged record cannot take stages away from the base values.
    static int Level(int carId, CarTuningType type);
    // Sum of the five levels.
    static int Total(int carId);
};
