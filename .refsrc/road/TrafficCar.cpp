/*
 * Picks a paint colour in two steps: one number selects a shade by weight, a second selects the
 * point on that shade's gradient. FromJson loads shades and weights, and Derive turns them into
 * the cumulative shares that GetColor searches.
 */
#include "road/TrafficCar.h"

#include <nlohmann/json.hpp>

#include "car/definition/CarPreset.h"
#include "engine/core/JsonFields.h"
#include "road/TrackTraffic.h"

namespace Orrindale::Kestova {

engine::Color TrafficCar::GetColor(float a, float b) const {
    for (std::size_t i = 0; i < shadePercents.size() && i < shades.size(); ++i)
        if (shadePercents[i] > a) return shades[i].Evaluate(b);
    return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void TrafficCar::Derive() {
    // A weight list shorter than the shades leaves the rest at weight 0.
    std::vector<std::uint16_t> weights = shadeWeights;
    // A longer list is cut here, so surplus weights do not count in the total.
    weights.resize(shades.size(), 0);
    shadePercents = TrackTraffic::CumulativeShares(weights, total);
}

void TrafficCar::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "carTemplate", carTemplate);
    engine::ReadField(json, "aiConfig", aiConfig);
    engine::ReadField(json, "customColorPalette", customColorPalette);
    if (json.contains("shades")) {
        // Shades in the JSON replace the present ones instead of adding to them.
        shades.clear();
        for (const auto& shade : json.at("shades")) shades.push_back(engine::Gradient::FromJson(shade));
    }
    engine::ReadIntegers(json, "shadeWeights", shadeWeights);
    Derive();
}

}  // namespace Orrindale::Kestova
