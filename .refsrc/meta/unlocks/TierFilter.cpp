/*
 * Decides whether a car may race in the selected category by matching the car's tier text against
 * the asset names of the allowed tiers.
 */
#include "meta/unlocks/TierFilter.h"

#include "car/definition/DataCarPreset.h"
#include "meta/unlocks/CarTier.h"
#include "meta/unlocks/TrackCategory.h"

namespace Orrindale::Kestova {

bool TierFilter::Check(const Data::CarPreset& car) const {
    if (Category == nullptr) return true;
    const CategoryTier* tier = Category->Tier.get();
    // A category without a tier admits no car, unlike having no category selected.
    if (tier == nullptr) return false;
    for (const auto& allowed : tier->AllowedCars)
        if (allowed && allowed->name() == car.Tier) return true;
    return false;
}

}  // namespace Orrindale::Kestova
