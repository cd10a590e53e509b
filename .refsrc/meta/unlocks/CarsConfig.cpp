/*
 * Resolves the player's cars through the balance settings and connects them to remote
 * configuration. Cars walks from Settings to the drift regime and builds the list that both lookup
 * and key registration use. Publishing defaults and reading fetched values go through the same
 * RegisterRemoteKeys, so both sides work with the same set of keys.
 */
#include "meta/unlocks/CarsConfig.h"

#include <algorithm>

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"

namespace Orrindale::Kestova {

// Builds a new vector on each call and keeps repeated entries, so callers that need each car once
// must filter it themselves.
std::vector<CarPreset*> CarsConfig::Cars() const {
    std::vector<CarPreset*> cars;
    if (!Settings) return cars;
    const GameBalance::DriftRegimeSettings* regime = Settings->GameSettings().DriftRegimeSettings();
    if (regime == nullptr) return cars;
    for (const auto& car : regime->CarsForThisRegime())
        if (car) cars.push_back(car.get());
    return cars;
}

CarPreset* CarsConfig::FindById(int id) const {
    for (CarPreset* car : Cars())
        if (car->Id() == id) return car;
    return nullptr;
}

CarsConfig* CarsConfig::Load() {
    return engine::Resources::Load<CarsConfig>(kPath);
}

void CarsConfig::RegisterRemoteKeys(RemoteConfigRegistry& registry) const {
    // Compares pointers, not Ids: a list of A, B, A registers A and then B.
    std::vector<CarPreset*> done;
    for (CarPreset* car : Cars()) {
        // A car listed twice would publish its keys twice.
        if (std::find(done.begin(), done.end(), car) != done.end()) continue;
        done.push_back(car);
        car->RegisterRemoteKeys(registry);
    }
}

void CarsConfig::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void CarsConfig::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

void CarsConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Settings", Settings);
}

}  // namespace Orrindale::Kestova
