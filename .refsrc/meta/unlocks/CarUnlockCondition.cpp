/*
 * Turns a car's unlock data into a condition object and carries out what that object does. From
 * picks the class by the Kind text and copies in the price or trophy demand. The car's button is
 * then drawn through UpdateButton, and OnUnlock takes the payment. The two purchase kinds read and
 * reduce the balances in PlayerProfile, while the trophy kind only compares a count from
 * UnlockSystem and spends nothing.
 */
#include "meta/unlocks/CarUnlockCondition.h"

#include <fmt/format.h>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Log.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/UnlockButton.h"
#include "meta/unlocks/UnlockSystem.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

using Saves::PlayerProfile;

// Asset name and Name are tested together on each category, so the earliest category in table
// order wins, whichever of the two matched.
const TrackCategory* FindCategory(const std::string& name) {
    for (const TrackCategory* category : TrackCategories::All())
        if (category->name() == name || category->Name == name) return category;
    return nullptr;
}

// The count is 64 bits wide so that 32-bit prices and the 8-bit trophy count share one path.
void FillButton(UnlockButton& button, const std::string& icon, const std::string& prefix, std::uint64_t count,
                bool interactable) {
    button.SetIcon(icon);
    button.SetPrefix(prefix);
    button.SetLabel(StringFormat::Pattern(count, "#,0"));
    button.SetInteractable(interactable);
}

}  // namespace

std::unique_ptr<CarUnlockCondition> CarUnlockCondition::From(const Data::CarUnlockData& data,
                                                             std::string_view carName) {
    if (data.Kind.empty()) return nullptr;
    if (data.Kind == "Free") return std::make_unique<Free>();
    if (data.Kind == "BuyWithCoins") {
        auto condition = std::make_unique<BuyWithCoins>();
        condition->Cost = data.Cost;
        return condition;
    }
    if (data.Kind == "BuyWithGoldBars") {
        auto condition = std::make_unique<BuyWithGoldBars>();
        condition->Cost = data.Cost;
        return condition;
    }
    if (data.Kind == "CategoryTrophies") {
        auto condition = std::make_unique<CategoryTrophies>();
        // A failed lookup still yields a condition with a null Category. Returning null instead
        // would tell the caller that the car has no condition.
        condition->Category = FindCategory(data.Category);
        if (condition->Category == nullptr)
            engine::Log::Error(
                fmt::format("Car \"{}\" wants trophies in the category \"{}\", which does not exist.",
                            carName, data.Category));
        // Only the exact texts "Bronze" and "Silver" are told apart; other text, an empty one
        // included, demands Gold.
        condition->Trophy = data.Trophy == "Bronze"   ? Trophy::Bronze
                            : data.Trophy == "Silver" ? Trophy::Silver
                                                      : Trophy::Gold;
        condition->Count = data.Count;
        return condition;
    }
    engine::Log::Error(fmt::format("Car \"{}\" has an unknown unlock kind \"{}\".", carName, data.Kind));
    return nullptr;
}

void Free::UpdateButton(UnlockButton& button, bool /*eligeble*/) const {
    button.SetIcon("");
    button.SetPrefix("");
    button.SetLabel("");
    // Eligibility is ignored for this kind: the button stays pressable even when the caller passes
    // false.
    button.SetInteractable(Check());
}

bool BuyWithCoins::Check() const {
    return PlayerProfile::Coins() >= Cost;
}

void BuyWithCoins::UpdateButton(UnlockButton& button, bool eligeble) const {
    // The price is shown either way, but a press needs both eligibility and enough coins.
    FillButton(button, Icon, "BUY", Cost, eligeble && Check());
}

bool BuyWithCoins::OnUnlock() const {
    // Tested again here because the balance may have changed since the button was drawn. With a
    // cost of 300, a balance of 500 drops to 200, and a second call then returns false and leaves
    // the 200 alone.
    if (!Check()) return false;
    PlayerProfile::Coins() -= Cost;
    return true;
}

bool BuyWithGoldBars::Check() const {
    return PlayerProfile::GoldBars() >= Cost;
}

void BuyWithGoldBars::UpdateButton(UnlockButton& button, bool eligeble) const {
    FillButton(button, Icon, "BUY", Cost, eligeble && Check());
}

bool BuyWithGoldBars::OnUnlock() const {
    if (!Check()) return false;
    PlayerProfile::GoldBars() -= Cost;
    return true;
}

bool CategoryTrophies::Check() const {
    // The null test comes first, so CountTrophies is never asked about a missing category.
    return Category != nullptr && UnlockSystem::CountTrophies(Category, Trophy) >= Count;
}

void CategoryTrophies::UpdateButton(UnlockButton& button, bool eligeble) const {
    FillButton(button, Icon, "", Count, eligeble && Check());
}

}  // namespace Orrindale::Kestova
