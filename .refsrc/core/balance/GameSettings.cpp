/*
 * Loads the reference to the drift regime asset from its JSON key.
 */
#include "core/balance/GameSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void GameSettings::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "m_DriftRegimeSettings", m_DriftRegimeSettings);
}

}  // namespace GameBalance
