#pragma once
// When a wrecked race may be saved by a revive, and what the offer looks like. In the standard mode
// the race must be past MinDistance and beat the track's records in one respect (each record
// scaled by its factor); in the other modes it must be past MinDistanceEvent. Every field but
// DelayBeforeShow is remotely configurable, the authored values being the defaults.
#include <cstdint>

#include "core/BaseRemoteConfig.h"
#include "race/ReviveStats.h"

class RemoteConfigRegistry;

class Revive : public BaseRemoteConfig {
    ENGINE_ASSET(Revive)
public:
    static constexpr const char* kAssetPath = "Configs/Revive";

    float MinDistance = 0.0f;       // progress fraction to exceed, standard mode
    float MinDistanceEvent = 0.0f;  // progress fraction to exceed, other modes
    float BestDriftScore = 1.0f;    // factor on the record's best single drift
    float TotalScore = 1.0f;        // factor on the record's total of drifts
    float Distance = 1.0f;          // factor on the record's distance
    std::uint8_t Countdown = 5;     // seconds the offer waits
    std::uint8_t Price = 1;         // gold bars
    float DelayBeforeShow = 1.0f;   // seconds from the crash to the offer

    // Under the race's track mode (WorldLoading; 0 plays as Standard).
    bool Check(const ReviveStats& stats, const ReviveStats& records) const;

    void FromJson(const nlohmann::json& json) override;
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};
