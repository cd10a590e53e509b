/*
 * Reads a track category from JSON and links its tracks back to it. OnLoad works on the Tracks
 * list that FromJson fills, so it has to run after it.
 */
#include "meta/unlocks/TrackCategory.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void TrackCategory::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Id", Id);
    engine::ReadField(json, "Name", Name);
    engine::ReadField(json, "Thumbnail", Thumbnail);
    engine::ReadField(json, "IsFree", IsFree);
    engine::ReadField(json, "Tracks", Tracks);
    engine::ReadField(json, "PreviousCategory", PreviousCategory);
    engine::ReadField(json, "FreeCoins", FreeCoins);
    engine::ReadField(json, "Tier", Tier);
    engine::ReadField(json, "RequiredBronzeTrophies", RequiredBronzeTrophies);
    engine::ReadField(json, "RequiredTotalTrophies", RequiredTotalTrophies);
    engine::ReadField(json, "UnlockAchievementId", UnlockAchievementId);
    engine::ReadField(json, "AllGoldAchievementId", AllGoldAchievementId);
}

void TrackCategory::OnLoad() {
    // Only a track without a category is linked, so one listed in two categories keeps whichever
    // was loaded first.
    for (const auto& track : Tracks)
        if (track && !track->Category.asset()) track->Category.Set(this);
}

}  // namespace Orrindale::Kestova
