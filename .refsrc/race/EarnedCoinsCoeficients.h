#pragma once
// How a race's statistics turn into coins: one factor per drift term and, indexed by the highest
// multiplier the race reached (0 included), one per multiplier. The array's length is the asset's;
// remote values override entries, never the length.
#include <vector>

#include "core/BaseRemoteConfig.h"

class RemoteConfigRegistry;

class EarnedCoinsCoeficients : public BaseRemoteConfig {
    ENGINE_ASSET(EarnedCoinsCoeficients)
public:
    static constexpr const char* kAssetPath = "Balance/EarnedCoinsCoeficients";

    float BestDriftScore = 0.0f;
    float TotalDriftScore = 0.0f;
    float CloseOvertakes = 0.0f;
    float DistancePercents = 0.0f;
    std::vector<float> MaxMultiplier;

    void FromJson(const nlohmann::json& json) override;
    // "coins_coef_best_drift_score" ... and "coins_coef_max_multiplier_" + index.
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};
