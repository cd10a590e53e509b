#pragma once
// The bonus a rewarded advert adds to a race's coins: ScoreMultiplier times the race's total
// coins, truncated. The race controller hands it to the player's drift statistics. The label and
// the colours are the results screen's bonus button's (colours in the file as [r, g, b, a], 0 to 1).
#include <string>

#include "core/BaseRemoteConfig.h"
#include "engine/math/Color32.h"

class RemoteConfigRegistry;

class BonusCoins : public BaseRemoteConfig {
    ENGINE_ASSET(BonusCoins)
public:
    static constexpr const char* kAssetPath = "Balance/BonusCoins";

    float ScoreMultiplier = 1.25f;
    std::string ButtonLabelText = "WATCH AD";
    engine::Color32 ButtonLabelColor{255, 255, 255, 255};
    engine::Color32 ButtonNormalColor{255, 176, 32, 255};
    engine::Color32 ButtonPressedColor{204, 140, 26, 255};

    // ScoreMultiplier × score, truncated towards zero (saturating; NaN reads 0).
    int Calculate(float score) const;

    void FromJson(const nlohmann::json& json) override;
    // "bonus_coins_score_multiplier", "bonus_coins_button_label_text" and the three
    // "bonus_coins_button_..._color" keys.
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};
