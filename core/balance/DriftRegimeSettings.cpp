/*
 * Loads the drift tuning from one JSON object, using keys that match the member names.
 */
#include "core/balance/DriftRegimeSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void DriftRegimeSettings::FromJson(const nlohmann::json& json) {
    // The base class reads its own keys from this same object, so both sets sit side by side and
    // must not share a name.
    RegimeSettings::FromJson(json);
    engine::ReadField(json, "m_WaitDriftTime", m_WaitDriftTime);
    engine::ReadField(json, "m_MinAngle", m_MinAngle);
    engine::ReadField(json, "m_MaxAngle", m_MaxAngle);
    engine::ReadField(json, "m_MinSpeed", m_MinSpeed);
    engine::ReadField(json, "m_ScorePerMeter", m_ScorePerMeter);
    engine::ReadField(json, "m_MaxMultiplier", m_MaxMultiplier);
    engine::ReadField(json, "m_DefaultMultiplierSettings", m_DefaultMultiplierSettings);
    engine::ReadField(json, "m_DefaultDriftDifficultySettings", m_DefaultDriftDifficultySettings);
}

}  // namespace GameBalance
