#pragma once
// The tier of a track category: which car tiers may race in its categories (`AllowedCars`, the
// lowest first: the car screen's "LOW TIER" hint names it) and which cars become eligible to buy
// once one of its categories is unlocked (the cars whose UnlockableAt names this tier).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "engine/math/Types.h"
#include "meta/unlocks/CarTier.h"

namespace Orrindale::Kestova {

class CategoryTier : public engine::ScriptableObject {
    ENGINE_ASSET(CategoryTier)
public:
    static constexpr const char* kFolder = "CategoryTiers";

    std::uint8_t Id = 0;
    std::string Title;  // shown in upper case
    engine::Color Background = engine::Color::White();
    engine::Color Text = engine::Color::Black();
    std::vector<engine::AssetReference<CarTier>> AllowedCars;

    bool Allows(const CarTier* tier) const;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
