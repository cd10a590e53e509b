/*
 * Loads a track category, ties its tracks to it and exchanges its free flag and free-coin list
 * with remote configuration. AddRemoteDefaults publishes the flag, the list's length and one key
 * per entry. ApplyRemoteConfig reads in two passes, because the fetched length decides which entry
 * keys exist. Both build their key names with Key, so the published and fetched names agree.
 */
#include "meta/unlocks/TrackCategory.h"

#include <fmt/format.h>

#include "core/RemoteConfigReader.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

namespace {

std::string Key(std::uint32_t id, std::string_view attribute) {
    return fmt::format("track_category_{}_{}", id, attribute);
}

}  // namespace

void TrackCategory::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    // The setters do nothing here because this registry is only used to publish, never to read
    // values back.
    registry.AddBool(Key(Id, "is_free"), IsFree, [](bool) {});
    registry.AddInt(Key(Id, "free_coins_count"), static_cast<std::int32_t>(FreeCoins.size()),
                    [](std::int32_t) {});
    // Keys count from 1 while the list counts from 0: for Id 3, FreeCoins[0] goes out as
    // "track_category_3_free_coins_1".
    for (std::size_t n = 0; n < FreeCoins.size(); ++n)
        registry.AddUShort(Key(Id, fmt::format("free_coins_{}", n + 1)), FreeCoins[n], [](std::uint16_t) {});
    registry.Publish(defaults);
}

void TrackCategory::ApplyRemoteConfig(RemoteConfigReader& config) {
    // The count first: the entries to read depend on it.
    const std::size_t published = FreeCoins.size();
    RemoteConfigRegistry head;
    head.AddBool(Key(Id, "is_free"), IsFree, [this](bool v) { IsFree = v; });
    head.AddInt(
        Key(Id, "free_coins_count"), static_cast<std::int32_t>(FreeCoins.size()),
        [this](std::int32_t count) {
            // With {100, 200, 300} stored, a count of 5 gives five zeros, while a count of 2
            // changes nothing. The size is cast to signed so that the comparison with count stays
            // signed.
            if (count > static_cast<std::int32_t>(FreeCoins.size()))
                FreeCoins.assign(static_cast<std::size_t>(count), 0);
        },
        RemoteConfigRule::Between(0, kMaxFreeCoins));
    // Has to run before the loop below, which takes both its length and its default values from
    // the list this read may replace.
    head.Read(config);
    // Entries the list did not have before were published by nobody: one the server leaves out
    // stays 0 instead of failing to parse.
    RemoteConfigRegistry entries;
    // In the example of three entries grown to five, published is 3: entries 1 to 3 are registered
    // regardless, 4 and 5 only if the config has text for them. The setters hold the index n, so
    // the list must keep its size until entries has been read.
    for (std::size_t n = 0; n < FreeCoins.size(); ++n)
        if (n < published || !config.ValueText(Key(Id, fmt::format("free_coins_{}", n + 1))).empty())
            entries.AddUShort(Key(Id, fmt::format("free_coins_{}", n + 1)), FreeCoins[n],
                              [this, n](std::uint16_t v) { FreeCoins[n] = v; });
    entries.Read(config);
}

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
    // A track that already has a category keeps it, so one listed by two categories stays with
    // whichever was loaded first.
    for (const auto& track : Tracks)
        if (track && !track->Category.asset()) track->Category.Set(this);
}

}  // namespace Orrindale::Kestova
