#pragma once
// A group of tracks in the career, raced in chain order. Categories form a chain of their own:
// the trophies won in the previous category make this one eligible, and its tier decides which
// car tiers may race here and which cars become eligible to buy.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "meta/unlocks/CategoryTier.h"
#include "road/TrackData.h"

namespace Orrindale::Kestova {

class TrackCategory : public engine::ScriptableObject {
    ENGINE_ASSET(TrackCategory)
public:
    static constexpr const char* kFolder = "TrackCategories";

    std::uint32_t Id = 0;
    std::string Name;
    std::string Thumbnail;  // picture path
    // Counts as unlocked without a profile entry, and as eligible whatever the trophies say.
    bool IsFree = false;
    std::vector<engine::AssetReference<TrackData>> Tracks;  // in chain order
    engine::AssetReference<TrackCategory> PreviousCategory;
    std::vector<std::uint16_t> FreeCoins;
    engine::AssetReference<CategoryTier> Tier;
    std::uint8_t RequiredBronzeTrophies = 0;  // in the previous category
    std::uint8_t RequiredTotalTrophies = 0;
    std::string UnlockAchievementId;
    std::string AllGoldAchievementId;

    void FromJson(const nlohmann::json& json) override;
    // A track's file does not name its category (the category lists its tracks, so the road layer
    // never loads career assets): each listed track is pointed back at this category here.
    void OnLoad() override;
};

}  // namespace Orrindale::Kestova
