/*
 * Loads a drift regime in two steps, the inherited assists and then the scoring rules.
 */
#include "core/balance/DriftRegimeSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void DriftRegimeSettings::FromJson(const nlohmann::json& json) {
    // Without this call the car list and the steering assists would keep their defaults.
    RegimeSettings::FromJson(json);
    engine::ReadNumber(json, "m_WaitDriftTime", m_WaitDriftTime, 0.0f, 60.0f);
    engine::ReadNumber(json, "m_MinAngle", m_MinAngle, 0.0f, 180.0f);
    engine::ReadNumber(json, "m_MaxAngle", m_MaxAngle, 0.0f, 180.0f);
    engine::ReadNumber(json, "m_MinSpeed", m_MinSpeed, 0.0f, 500.0f);
    engine::ReadNumber(json, "m_ScorePerMeter", m_ScorePerMeter, 0.0f, 1e6f);
    // The lower limit is 1 because a multiplier of 0 would cancel the score.
    engine::ReadInteger(json, "m_MaxMultiplier", m_MaxMultiplier, 1, 100);
    engine::ReadField(json, "m_DefaultMultiplierSettings", m_DefaultMultiplierSettings);
    engine::ReadField(json, "m_DefaultDriftDifficultySettings", m_DefaultDriftDifficultySettings);
}

}  // namespace GameBalance
