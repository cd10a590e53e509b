#pragma once
// How the results turn a race's statistics into coins: a coefficient per table row, and one per
// highest multiplier reached (index 0 included, so a regime whose multiplier reaches N needs N + 1
// entries).
//
//   {"type": "EarnedCoinsCoeficients", "BestDriftScore": 0.05, "TotalDriftScore": 0.02,
//    "CloseOvertakes": 10, "DistancePercents": 2, "MaxMultiplier": [0, 0, 25, 60, 120, 200]}
//
// Remote keys: "coins_coef_best_drift_score", "coins_coef_total_drift_score",
// "coins_coef_close_overtakes", "coins_coef_distance_percents" and "coins_coef_max_multiplier_" + i
// for each entry the asset has (remote values never change the length). Sane range of every
// coefficient: 0 to 100000.
#include <vector>

#include "engine/core/ScriptableObject.h"

class RemoteConfigRegistry;

class EarnedCoinsCoeficients : public engine::ScriptableObject {
    ENGINE_ASSET(EarnedCoinsCoeficients)
public:
    static constexpr const char* kAssetPath = "Configs/EarnedCoinsCoeficients";
    static constexpr float kMaxCoefficient = 100000.0f;

    float BestDriftScore = 0.0f;
    float TotalDriftScore = 0.0f;
    float CloseOvertakes = 0.0f;
    float DistancePercents = 0.0f;
    std::vector<float> MaxMultiplier;

    void FromJson(const nlohmann::json& json) override;
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
};
