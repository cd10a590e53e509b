/*
 * Scales a score by a multiplier that JSON and remote configuration can set. Publishing defaults
 * and reading values back both go through RegisterRemoteKeys, each with a short-lived registry, so
 * a key added there takes part in both.
 */
#include "race/BonusCoins.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Ref.h"
#include "race/CarStatisticsDriftRegime.h"

int BonusCoins::Calculate(float score) const {
    return CarStatisticsDriftRegime::TruncToInt(ScoreMultiplier * score);
}

void BonusCoins::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "ScoreMultiplier", ScoreMultiplier, 0.0f, 100.0f);
}

void BonusCoins::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // The setter checks this reference, so it does nothing once the asset is gone.
    engine::Ref<BonusCoins> self(*this);
    registry.AddFloat("bonus_coins_score_multiplier", ScoreMultiplier, [self](float v) {
        if (self) self->ScoreMultiplier = v;
    });
}

void BonusCoins::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void BonusCoins::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}
