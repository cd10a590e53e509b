#pragma once
// The five rated parameters of the car screen, ranged over the cars of the game's drift regime.
#include <memory>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "ui/carparams/CarParam.h"

class CarPreset;

namespace Orrindale::Kestova {

class CarParams : public engine::ScriptableObject {
    ENGINE_ASSET(CarParams)
public:
    static constexpr const char* kPath = "UI/CarParams/CarParams";

    engine::AssetReference<CarParam> Power;
    engine::AssetReference<CarParam> TopSpeed;
    engine::AssetReference<CarParam> Control;
    engine::AssetReference<CarParam> Braking;
    engine::AssetReference<CarParam> Durability;

    // Feeds every parameter's range with each regime car's current and fully upgraded value.
    void CalculateRanges();
    // The same over a given list (the regime's, or a test's).
    void CalculateRanges(const std::vector<const ::CarPreset*>& cars);

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
