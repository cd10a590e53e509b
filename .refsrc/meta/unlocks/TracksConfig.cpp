/*
 * Keeps the list of tracks and maps their tunable fields to remote keys. RegisterRemoteKeys pairs
 * each key with the field's current value and a setter that writes straight into the track.
 * AddRemoteDefaults publishes such a registry, and ApplyRemoteConfig reads into one, so a key
 * added in the shared method takes part in both directions. Changes land on the TrackData assets
 * themselves, not on copies held by this class.
 */
#include "meta/unlocks/TracksConfig.h"

#include <fmt/format.h>

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"

namespace Orrindale::Kestova {

// Unresolved references are skipped, and list order decides between tracks that share an Id.
TrackData* TracksConfig::Find(int id) const {
    for (const auto& track : Tracks)
        if (track && track->Id == id) return track.get();
    return nullptr;
}

TracksConfig* TracksConfig::Load() {
    return engine::Resources::Load<TracksConfig>(kPath);
}

// The value passed with each key is the field's value at the moment of registration, so a registry
// filled after a config was applied carries the changed values.
void TracksConfig::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    for (const auto& reference : Tracks) {
        TrackData* track = reference.get();
        if (track == nullptr) continue;
        // Used only while registering, to build names: track 7 with "is_free" gives
        // "track_7_is_free". The setters below capture the track pointer by value, so they stay
        // valid after this loop iteration ends.
        const auto key = [track](const char* attribute) {
            return fmt::format("track_{}_{}", track->Id, attribute);
        };
        registry.AddBool(key("is_free"), track->IsFree, [track](bool v) { track->IsFree = v; });
        // The multiplier is the one key here registered with a range, from 0 to kMaxMultiplier.
        registry.AddFloat(
            key("multiplier"), track->Multiplier, [track](float v) { track->Multiplier = v; },
            RemoteConfigRule::Between(0, TrackData::kMaxMultiplier));
        registry.AddBool(key("is_custom_race"), track->IsCustomRaceTrack,
                         [track](bool v) { track->IsCustomRaceTrack = v; });
        registry.AddBool(key("custom_race_only_by_ad"), track->OnlyByAdvert,
                         [track](bool v) { track->OnlyByAdvert = v; });
        registry.AddBool(key("custom_race_is_cost_premium"), track->IsCustomRaceCostPremium,
                         [track](bool v) { track->IsCustomRaceCostPremium = v; });
        registry.AddUInt(key("custom_race_cost"), track->CustomRaceCost,
                         [track](std::uint32_t v) { track->CustomRaceCost = v; });
        // Pointers to members let one loop serve all three trophies: each row names the score and
        // reward fields, and track->*score picks the field on the current track.
        const struct {
            const char* name;
            std::uint32_t TrackData::*score;
            std::uint32_t TrackData::*reward;
        } trophies[] = {
            {"bronze", &TrackData::BronzeTrophyScore, &TrackData::BronzeTrophyReward},
            {"silver", &TrackData::SilverTrophyScore, &TrackData::SilverTrophyReward},
            {"gold", &TrackData::GoldTrophyScore, &TrackData::GoldTrophyReward},
        };
        for (const auto& trophy : trophies) {
            // Copied out of the row because the setters run after this local table is gone;
            // capturing the row by reference would leave them dangling.
            const auto score = trophy.score;
            const auto reward = trophy.reward;
            // For track 7 the bronze row gives "track_7_bronze_score" and, below,
            // "track_7_bronze_reward". Changing a row's name changes both keys.
            registry.AddUInt(fmt::format("track_{}_{}_score", track->Id, trophy.name), track->*score,
                             [track, score](std::uint32_t v) { track->*score = v; });
            registry.AddUInt(fmt::format("track_{}_{}_reward", track->Id, trophy.name), track->*reward,
                             [track, reward](std::uint32_t v) { track->*reward = v; });
        }
    }
}

void TracksConfig::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void TracksConfig::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    // The registry starts empty, so the keys and their setters must be in place before Read can
    // deliver anything to the tracks.
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

void TracksConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Tracks", Tracks);
}

}  // namespace Orrindale::Kestova
