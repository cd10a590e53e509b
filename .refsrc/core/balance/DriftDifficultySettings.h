#pragma once
// How long a drift may leave the drift conditions before it ends. Race events bring their own.
#include "engine/core/ScriptableObject.h"

namespace GameBalance {

class DriftDifficultySettings : public engine::ScriptableObject {
    ENGINE_ASSET(DriftDifficultySettings)
public:
    float WaitEndDriftTime = 1.0f;  // seconds

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace GameBalance
