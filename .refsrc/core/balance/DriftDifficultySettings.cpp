/*
 * Loads the drift end delay from JSON, with 0 to 60 seconds as limits.
 */
#include "core/balance/DriftDifficultySettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void DriftDifficultySettings::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "WaitEndDriftTime", WaitEndDriftTime, 0.0f, 60.0f);
}

}  // namespace GameBalance
