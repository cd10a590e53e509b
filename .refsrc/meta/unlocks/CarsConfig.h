#pragma once
// Every player car of the game: the drift regime's list in the balance settings (Settings names
// them, the Pellet first). It publishes the cars' remote keys ("car_{id}_customization_price",
// "car_{id}_max_durability", "car_{id}_score_multiplier"), each car once.
//
//   {"type": "Orrindale::Kestova::CarsConfig", "Settings": "Settings"}
#include <vector>

#include "car/definition/CarPreset.h"
#include "core/BaseRemoteConfig.h"
#include "core/balance/Settings.h"
#include "engine/core/AssetReference.h"

namespace Orrindale::Kestova {

class CarsConfig : public BaseRemoteConfig {
    ENGINE_ASSET(CarsConfig)
public:
    static constexpr const char* kPath = "Configs/CarsConfig";

    engine::AssetReference<GameBalance::Settings> Settings;

    // The regime's cars in its order (empty without settings); a name that does not resolve is
    // left out by the regime's load.
    std::vector<CarPreset*> Cars() const;
    // The first car with that Id, or null.
    CarPreset* FindById(int id) const;

    static CarsConfig* Load();

    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;

    void FromJson(const nlohmann::json& json) override;

private:
    void RegisterRemoteKeys(RemoteConfigRegistry& registry) const;
};

}  // namespace Orrindale::Kestova
