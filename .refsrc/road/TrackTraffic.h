#pragma once
// Which cars a track's traffic is made of, with a weight each.
//
//   {"type": "Orrindale::Kestova::TrackTraffic",
//    "cars": ["Traffic/Hatchback", "Traffic/Sedan", ...], "carWeights": [5, 4, 2, 1, 1]}
//
// Weights are whole numbers 0 to 65535; all zeros (or none) give every car the same share.
#include <cstdint>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "road/TrafficCar.h"

namespace Orrindale::Kestova {

class TrackTraffic : public engine::ScriptableObject {
    ENGINE_ASSET(TrackTraffic)
public:
    std::vector<engine::AssetReference<TrafficCar>> cars;
    std::vector<std::uint16_t> carWeights;
    // Derived when loaded (and by Derive).
    std::vector<float> carPercents;
    std::uint32_t total = 0;

    std::vector<TrafficCar*> GetCarConfigs() const;
    float GetItemPercent(std::size_t i) const { return i < carPercents.size() ? carPercents[i] : 0.0f; }
    // The first car whose cumulative share exceeds `random` (a draw in [0, 1]); null when none
    // does, which rounding can make happen at the top of the range.
    TrafficCar* GetItem(float random) const;
    void Derive();

    void FromJson(const nlohmann::json& json) override;

    // Cumulative shares of `weights` (weight / sum, or 1 / count when the sum is 0), ascending;
    // `total` receives the sum.
    static std::vector<float> CumulativeShares(const std::vector<std::uint16_t>& weights,
                                               std::uint32_t& total);
};

}  // namespace Orrindale::Kestova
