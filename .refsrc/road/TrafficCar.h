#pragma once
// One kind of traffic car: the car it is built from, how it drives, and the colours it is painted
// in (weighted colour ranges, or any colour at all).
//
//   {"type": "Orrindale::Kestova::TrafficCar", "carTemplate": "Traffic/Kinds/van",
//    "aiConfig": {"MaxSpeed": 80, ...}, "customColorPalette": true,
//    "shades": [<gradient>, ...], "shadeWeights": [3, 1]}
//
// carTemplate names a car definition; every track scene builds one template car of it, and the
// traffic pool clones that. Weights are whole numbers 0 to 65535; a list of all zeros gives every
// shade the same share.
#include <cstdint>
#include <vector>

#include "car/AiConfig.h"
#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "engine/math/Gradient.h"

class CarPreset;

namespace Orrindale::Kestova {

class TrafficCar : public engine::ScriptableObject {
    ENGINE_ASSET(TrafficCar)
public:
    engine::AssetReference<::CarPreset> carTemplate;
    ::AiConfig aiConfig;
    bool customColorPalette = false;
    std::vector<engine::Gradient> shades;
    std::vector<std::uint16_t> shadeWeights;
    // Derived when loaded (and by Derive): cumulative shares, ascending to 1, and the weights' sum.
    std::vector<float> shadePercents;
    std::uint32_t total = 0;

    float GetShadePercent(std::size_t i) const { return i < shadePercents.size() ? shadePercents[i] : 0.0f; }
    // The first shade whose cumulative share exceeds `a`, evaluated at `b`; opaque white when no
    // shade does.
    engine::Color GetColor(float a, float b) const;
    // Recomputes the shares from the weights (called after loading; code that edits them calls it).
    void Derive();

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
