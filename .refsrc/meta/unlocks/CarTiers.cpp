/*
 * Builds the link from tiers back to cars. File looks up the tier asset a car names and appends
 * the car to it; Install runs File both as the load hook and over the whole catalogue.
 */
#include "meta/unlocks/CarTiers.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "meta/unlocks/CarTier.h"

namespace Orrindale::Kestova {

namespace {

void File(Data::CarPreset& car) {
    if (car.Tier.empty()) return;
    CarTier* tier = engine::Resources::Load<CarTier>(std::string(CarTier::kFolder) + "/" + car.Tier);
    if (tier == nullptr) {
        engine::Log::Error(fmt::format("Car \"{}\" names the car tier \"{}\", which does not exist.",
                                       car.m_CarCaption, car.Tier));
        return;
    }
    // A car can arrive through the hook and again through Install's loop, so it is added only if
    // absent.
    if (std::find(tier->Cars.begin(), tier->Cars.end(), &car) == tier->Cars.end()) tier->Cars.push_back(&car);
}

}  // namespace

void CarTiers::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Data::CarPreset::SetLoadHook(File);
    for (Data::CarPreset* car : Data::CarPreset::LoadAll()) File(*car);
}

}  // namespace Orrindale::Kestova
