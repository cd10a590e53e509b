/*
 * Loads the one drift difficulty value from the JSON key of its name.
 */
#include "core/balance/DriftDifficultySettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void DriftDifficultySettings::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "WaitEndDriftTime", WaitEndDriftTime);
}

}  // namespace GameBalance
