#pragma once
// A group of tracks in the career, raced in chain order. Categories form a chain of their own:
// the trophies won in the previous category make this one eligible, and its tier decides which
// car tiers may race here and which cars become eligible to buy. Its remote keys are
// "track_category_{id}_is_free", "..._free_coins_count" (at most kMaxFreeCoins) and
// "..._free_coins_{n}" for entry n counted from 1.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseRemoteConfig.h"
#include "engine/core/AssetReference.h"
#include "meta/unlocks/CategoryTier.h"
#include "road/TrackData.h"

class RemoteConfigRegistry;

namespace Orrindale::Kestova {

class TrackCategory : public BaseRemoteConfig {
    ENGINE_ASSET(TrackCategory)
public:
    static constexpr const char* kFolder = "TrackCategories";
    static constexpr int kMaxFreeCoins = 64;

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

    // A fetched free-coin count above the list's length replaces the list with that many zeros
    // before the entries are read; a smaller one never shrinks it.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;

    void FromJson(const nlohmann::json& json) override;
    // A track's file does not name its category (the category lists its tracks, so the road layer
    // never loads career assets): each listed track is pointed back at this category here.
    void OnLoad() override;
};

}  // namespace Orrindale::Kestova
