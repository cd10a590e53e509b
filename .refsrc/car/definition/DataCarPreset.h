#pragma once
// The game's car definition: the framework's CarPreset plus the progression and visual-tuning
// fields. Tiers, unlock conditions and visual parts are kept as names and ids until the
// progression and tuning features resolve them to their assets.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "car/definition/CarPreset.h"

namespace Orrindale::Kestova::Data {

// How the car is unlocked: "Free", "BuyWithCoins" (Cost), "BuyWithGoldBars" (Cost) or
// "CategoryTrophies" (Category, Trophy, Count); empty Kind means no condition.
struct CarUnlockData {
    std::string Kind;
    std::uint32_t Cost = 0;
    std::string Category;
    std::string Trophy;  // "Bronze", "Silver" or "Gold"
    std::uint8_t Count = 0;

    friend bool operator==(const CarUnlockData&, const CarUnlockData&) = default;
};

class CarPreset : public ::CarPreset {
    ENGINE_ASSET(CarPreset)
public:
    std::string MainMenuModel;
    std::string Tier;          // car tier asset name
    std::string UnlockableAt;  // category tier asset name; may be empty
    CarUnlockData Unlock;
    std::vector<std::string> Categories;              // visual-tuning categories
    std::vector<std::optional<std::uint32_t>> Parts;  // default part id per category, parallel

    // The default part of the first entry of `category`, or none.
    std::optional<std::uint32_t> GetDefaultVisualPart(const std::string& category) const;
    bool HasParts(const std::string& category) const { return GetDefaultVisualPart(category).has_value(); }

    void ReadJson(AssetFields& fields) override;
    std::vector<std::string> Validate() const override;
    // Validates, then hands the sound car to the load hook.
    void OnLoad() override;

    // Called with every car definition that loads from now on, once each (the progression files
    // the car into its tier). One hook for the process, as car definitions are; null removes it.
    static void SetLoadHook(std::function<void(CarPreset&)> hook);

    // Every car definition of the folder, in path order. Ids are the profile's key for a car, so
    // a definition whose m_Id an earlier file already has is refused (left out of the list), with
    // one error line per run naming both files.
    static std::vector<CarPreset*> LoadAll(std::string_view folder = "cars");
};

}  // namespace Orrindale::Kestova::Data
