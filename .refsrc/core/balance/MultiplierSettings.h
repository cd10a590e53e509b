#pragma once
// Drift multiplier thresholds: entry i is the score needed, within one multiplier level, to go from
// multiplier i + 1 to i + 2.
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace GameBalance {

class MultiplierSettings : public engine::ScriptableObject {
    ENGINE_ASSET(MultiplierSettings)
public:
    std::vector<float> RequiredScore;

    // 0 outside the array; readers that need another fallback check Length first.
    float Item(int i) const;
    int Length() const { return static_cast<int>(RequiredScore.size()); }

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace GameBalance
