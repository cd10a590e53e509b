/*
 * Finds the engine's race record and reads the multiplier thresholds through the chosen car, with
 * null standing for no car.
 */
#include "car/WorldLoading.h"

#include "car/definition/CarPreset.h"
#include "engine/core/Engine.h"

GameBalance::MultiplierSettings* WorldLoading::MultiplierSettings() const {
    return PlayerCar != nullptr ? PlayerCar->MultiplierSettings.get() : nullptr;
}

WorldLoading& WorldLoading::Current() {
    return engine::Engine::Current().Services().Get<WorldLoading>();
}
