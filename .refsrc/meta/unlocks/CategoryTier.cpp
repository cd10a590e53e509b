/*
 * Loads a category tier and answers whether a given car tier is on its list.
 */
#include "meta/unlocks/CategoryTier.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

bool CategoryTier::Allows(const CarTier* tier) const {
    // An unresolved entry in AllowedCars also gives a null pointer, so without this test a null
    // tier could match it and be allowed.
    if (tier == nullptr) return false;
    for (const auto& allowed : AllowedCars)
        if (allowed.get() == tier) return true;
    return false;
}

void CategoryTier::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Id", Id);
    engine::ReadField(json, "Title", Title);
    engine::ReadField(json, "Background", Background);
    engine::ReadField(json, "Text", Text);
    engine::ReadField(json, "AllowedCars", AllowedCars);
}

}  // namespace Orrindale::Kestova
