#pragma once
// What the results screen's bonus button offers: the race's coins times ScoreMultiplier, and how
// the button looks.
//
//   {"type": "BonusCoins", "ScoreMultiplier": 1.25, "ButtonLabelText": "x2", ...}
//
// Remote key: "bonus_coins_score_multiplier" (float). Sane range: ScoreMultiplier 0 to 100.
#include <string>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Types.h"

class RemoteConfigRegistry;

class BonusCoins : public engine::ScriptableObject {
    ENGINE_ASSET(BonusCoins)
public:
    static constexpr const char* kAssetPath = "Configs/BonusCoins";
    static constexpr const char* kScoreMultiplierKey = "bonus_coins_score_multiplier";

    float ScoreMultiplier = 1.0f;
    std::string ButtonLabelText;
    engine::Color ButtonLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ButtonNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ButtonPressedColor{0.8f, 0.8f, 0.8f, 1.0f};

    // ScoreMultiplier × score, truncated towards zero (saturating; NaN reads 0).
    int Calculate(float score) const;

    void FromJson(const nlohmann::json& json) override;
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
};
