/*
 * Resolves the customization ids stored in a profile into car and part pointers. A profile change
 * leads to Rebuild, which empties both resolved lists and fills them again from the id lists,
 * looking up the car first and then its six parts. The subscription flag keeps Enable and Disable
 * paired, whatever the number of calls.
 */
#include "saves/Saves.h"

#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova::Saves {

namespace {

// Id 0 means no part chosen, so it gives null without a lookup.
const BasePart* Part(const IVisualParts& parts, const CarPreset& car, int category, std::uint8_t id) {
    return id == 0 ? nullptr : parts.FindPart(car, category, id);
}

// Needs c.Car set, as parts are looked up per car. The numbers 0 to 5 are the categories FindPart
// expects, so they must stay matched to their fields.
void Fill(ProfileCarCustomization& c, const ProfileCarCustomizationIds& ids, const IVisualParts& parts) {
    c.BodyColor = Part(parts, *c.Car, 0, ids.BodyColorId);
    c.DetailsColor = Part(parts, *c.Car, 1, ids.DetailsColorId);
    c.WindowsColor = Part(parts, *c.Car, 2, ids.WindowsColorId);
    c.WheelsType = Part(parts, *c.Car, 3, ids.WheelsTypeId);
    c.WingType = Part(parts, *c.Car, 4, ids.WingTypeId);
    c.DecalsColor = Part(parts, *c.Car, 5, ids.DecalsColorId);
}

}  // namespace

void Saves::Enable() {
    if (enabled_) return;
    PlayerProfile::OnProfileChange().AddListener(this, &Saves::OnProfileChange);
    enabled_ = true;
}

void Saves::Disable() {
    if (!enabled_) return;
    PlayerProfile::OnProfileChange().RemoveListener(this, &Saves::OnProfileChange);
    enabled_ = false;
}

void Saves::OnProfileChange() {
    const auto& profile = PlayerProfile::CurrentProfile();
    if (profile && SaveSeams::Active().VisualParts != nullptr)
        Rebuild(*profile, *SaveSeams::Active().VisualParts);
}

void Saves::Rebuild(Profile& profile, const IVisualParts& parts) {
    // Emptied first, so that repeated profile changes do not pile up entries.
    profile.CarCustomizations.clear();
    for (const ProfileCarCustomizationIds& ids : profile.CarCustomizationsIds) {
        const CarPreset* car = parts.FindCar(ids.CarId);
        // Skipped entries shift the rest: of three ids with the second car unknown, the third
        // lands at index 1. Do not match the two lists by index.
        if (car == nullptr) continue;
        auto c = std::make_unique<ProfileCarCustomization>();
        c->Car = car;
        Fill(*c, ids, parts);
        profile.CarCustomizations.push_back(std::move(c));
    }
    profile.CarCustomizationsOnWay.clear();
    for (const ProfileCarCustomizationIdsOnWay& ids : profile.CarCustomizationsIdsOnWay) {
        const CarPreset* car = parts.FindCar(ids.CarId);
        if (car == nullptr) continue;
        auto c = std::make_unique<ProfileCarCustomizationOnWay>();
        c->Car = car;
        Fill(*c, ids, parts);
        c->StartedAt = ids.StartedAt;
        c->Duration = ids.Duration;
        profile.CarCustomizationsOnWay.push_back(std::move(c));
    }
}

}  // namespace Orrindale::Kestova::Saves
