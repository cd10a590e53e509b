#pragma once
// A track's custom-race difficulties: per index a traffic level and a score multiplier, read in
// pairs. Loaded from assets/CustomRace/<name>.json:
//
//   {"type": "Orrindale::Kestova::CustomRaceMultiplier",
//    "Traffic": ["Low", "Medium", "High"], "Multipliers": [1.0, 1.5, 2.5]}
//
// Traffic takes the level's name or number. Both lists have the same length, at least 1, and the
// multipliers lie in 0 … 100; a file that breaks that is refused with one line and keeps the
// single default difficulty (Medium traffic, multiplier 1).
#include <vector>

#include "car/MaxTrafficCars.h"
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova {

class CustomRaceMultiplier : public engine::ScriptableObject {
    ENGINE_ASSET(CustomRaceMultiplier)
public:
    static constexpr float kMaxMultiplier = 100.0f;

    std::vector<::MaxTrafficCars> Traffic{::MaxTrafficCars::Medium};
    std::vector<float> Multipliers{1.0f};

    int Length() const { return static_cast<int>(Traffic.size()); }
    // The difficulty's traffic level and multiplier; an index outside the table reads its nearest
    // end (a stored difficulty may outlive a table that became shorter).
    ::MaxTrafficCars operator[](int index) const;
    float MultiplierByIndex(int index) const;
    int Clamp(int index) const;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
