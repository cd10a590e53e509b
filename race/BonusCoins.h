#pragma once
// The bonus a rewarded advert adds to a race's coins: ScoreMultiplier times the race's total
// coins, truncated. The race controller hands it to the player's drift statistics. The button's
// label and colours belong to the results screen's bonus button.
#include "core/BaseRemoteConfig.h"

class RemoteConfigRegistry;

class BonusCoins : public BaseRemoteConfig {
    ENGINE_ASSET(BonusCoins)
public:
    static constexpr const char* kAssetPath = "Balance/BonusCoins";

    float ScoreMultiplier = 1.25f;

    // ScoreMultiplier × score, truncated towards zero (saturating; NaN reads 0).
    int Calculate(float score) const;

    void FromJson(const nlohmann::json& json) override;
    // "bonus_coins_score_multiplier".
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};
