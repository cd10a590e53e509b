#pragma once
// The drift-end grace times remote configuration may change: the one of ordinary races (Default,
// the drift regime's default asset) and the one race events use (Events).
//
// Remote keys: "drift_default_end_drift_time" (float), "drift_events_end_drift_time" (float).
#include "core/BaseRemoteConfig.h"
#include "core/balance/DriftDifficultySettings.h"
#include "engine/core/AssetReference.h"

class RemoteConfigRegistry;

class DriftConfig : public BaseRemoteConfig {
    ENGINE_ASSET(DriftConfig)
public:
    static constexpr const char* kAssetPath = "Configs/DriftConfig";
    static constexpr const char* kDefaultEndDriftTimeKey = "drift_default_end_drift_time";
    static constexpr const char* kEventsEndDriftTimeKey = "drift_events_end_drift_time";

    engine::AssetReference<GameBalance::DriftDifficultySettings> Default;
    engine::AssetReference<GameBalance::DriftDifficultySettings> Events;

    void FromJson(const nlohmann::json& json) override;
    // Offers both grace times under their keys, with the authored values as the defaults. A
    // missing asset offers nothing for its key (logged).
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};
