#pragma once
// How much tyre smoke a slipping wheel makes at each graphics quality.
#include <vector>

#include "engine/core/ScriptableObject.h"

class WheelParticles : public engine::ScriptableObject {
    ENGINE_ASSET(WheelParticles)
public:
    static constexpr int kMaxParticlesPerSecond = 10000;  // each entry reads 0 to this
    std::vector<int> ParticlesPerSecond;                  // indexed by quality level

    // The entry of the player's quality level, clamped into the table; 0 for an empty table.
    int Amount() const;

    void FromJson(const nlohmann::json& json) override;
};
