/*
 * Picks the smoke rate for the player's quality level from a table loaded from JSON.
 */
#include "car/handling/WheelParticles.h"

#include <algorithm>

#include "car/input/GameOptions.h"
#include "engine/core/JsonFields.h"

int WheelParticles::Amount() const {
    if (ParticlesPerSecond.empty()) return 0;
    const int last = static_cast<int>(ParticlesPerSecond.size()) - 1;
    // With three entries, level 5 reads entry 2 and level -1 reads entry 0.
    return ParticlesPerSecond[static_cast<std::size_t>(std::clamp(GameOptions::CurrentQuality(), 0, last))];
}

void WheelParticles::FromJson(const nlohmann::json& json) {
    engine::ReadIntegers(json, "ParticlesPerSecond", ParticlesPerSecond, 0, kMaxParticlesPerSecond);
}
