#pragma once
// One rewarded-video placement: the advertising service's unit, and the reward the local stand-in
// pays for it (the real service's reward comes from its server).
#include <string>

#include "engine/core/ScriptableObject.h"

namespace Fennmark::Adverts {

class RewardedVideoUnit : public engine::ScriptableObject {
    ENGINE_ASSET(RewardedVideoUnit)
public:
    std::string serviceUnitId;
    std::string editorRewardType;
    double editorRewardAmount = 0.0;

    void FromJson(const nlohmann::json& json) override;
    // The unit's display name: its asset's file name ("Adverts/Units/Revive" is "Revive").
    std::string DisplayName() const;
};

}  // namespace Fennmark::Adverts
