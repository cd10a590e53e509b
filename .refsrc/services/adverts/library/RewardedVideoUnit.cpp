/*
 * Loads a placement's fields, checking the reward amount, and derives a display name from the
 * asset path.
 */
#include "services/adverts/library/RewardedVideoUnit.h"

#include <stdexcept>

#include "engine/core/JsonFields.h"

namespace Fennmark::Adverts {

void RewardedVideoUnit::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "serviceUnitId", serviceUnitId);
    engine::ReadField(json, "editorRewardType", editorRewardType);
    engine::ReadField(json, "editorRewardAmount", editorRewardAmount);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(editorRewardAmount >= 0.0 && editorRewardAmount <= 1e9))
        throw std::runtime_error("editorRewardAmount must be from 0 to 1000000000");
}

std::string RewardedVideoUnit::DisplayName() const {
    const std::string& path = assetPath();
    if (path.empty()) return name();
    const auto slash = path.find_last_of('/');
    // For "Adverts/Units/Revive" slash is 13 and the name starts at 14; a path without a slash is
    // used whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Fennmark::Adverts
