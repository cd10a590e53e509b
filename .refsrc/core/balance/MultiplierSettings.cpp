/*
 * Loads the multiplier thresholds and looks them up by index.
 */
#include "core/balance/MultiplierSettings.h"

#include "core/ArrayExtensions.h"
#include "engine/core/JsonFields.h"

namespace GameBalance {

float MultiplierSettings::Item(int i) const {
    // With thresholds {100, 250}, index 1 gives 250 and index 2 gives 0.
    return Orrindale::ArrayExtensions::GetSafe(RequiredScore, i);
}

void MultiplierSettings::FromJson(const nlohmann::json& json) {
    engine::ReadNumbers(json, "RequiredScore", RequiredScore, 0.0f, 1e9f);
}

}  // namespace GameBalance
