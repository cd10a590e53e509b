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
    engine::ReadField(json, "ButtonLabelText", ButtonLabelText);
    engine::ReadField(json, "ButtonLabelColor", ButtonLabelColor);
    engine::ReadField(json, "ButtonNormalColor", ButtonNormalColor);
    engine::ReadField(json, "ButtonPressedColor", ButtonPressedColor);
}

void BonusCoins::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    engine::Ref<BonusCoins> self(*this);
    registry.AddFloat(kScoreMultiplierKey, ScoreMultiplier, [self](float value) {
        if (self) self->ScoreMultiplier = value;
    });
}
