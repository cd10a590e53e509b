/*
 * Turns whole-number weights into running shares, so that a single random draw picks a car.
 * FromJson reads cars and weights, then Derive rebuilds carPercents and total, which must happen
 * again after either list is edited because GetItem searches the derived shares. CumulativeShares
 * also serves the shades of TrafficCar.
 */
#include "road/TrackTraffic.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

std::vector<float> TrackTraffic::CumulativeShares(const std::vector<std::uint16_t>& weights,
                                                  std::uint32_t& total) {
    total = 0;
    for (std::uint16_t w : weights) total += w;
    std::vector<float> shares;
    shares.reserve(weights.size());
    float sum = 0.0f;
    for (std::uint16_t w : weights) {
        sum += total == 0 ? 1.0f / static_cast<float>(weights.size())
                          : static_cast<float>(w) / static_cast<float>(total);
        shares.push_back(sum);
    }
    return shares;
}

std::vector<TrafficCar*> TrackTraffic::GetCarConfigs() const {
    std::vector<TrafficCar*> out;
    out.reserve(cars.size());
    for (const auto& car : cars) out.push_back(car.get());
    return out;
}

TrafficCar* TrackTraffic::GetItem(float random) const {
    // Weights 5, 4, 2, 1, 1 give shares of about 0.38, 0.69, 0.85, 0.92 and 1, so a draw of 0.5
    // picks the second car.
    for (std::size_t i = 0; i < carPercents.size() && i < cars.size(); ++i)
        if (carPercents[i] > random) return cars[i].get();
    return nullptr;
}

void TrackTraffic::Derive() {
    std::vector<std::uint16_t> weights = carWeights;
    // Works on a copy, so carWeights stays as loaded while the shares match the cars one to one.
    weights.resize(cars.size(), 0);
    carPercents = CumulativeShares(weights, total);
}

void TrackTraffic::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "cars", cars);
    engine::ReadIntegers(json, "carWeights", carWeights);
    Derive();
}

}  // namespace Orrindale::Kestova
