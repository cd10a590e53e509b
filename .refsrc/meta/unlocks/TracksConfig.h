#pragma once
// Every track of the game, as one list (assets/Configs/TracksConfig.json). It publishes the tracks'
// remote keys, "track_{id}_{attribute}": whether the track is free, its multiplier, its custom-race
// settings and the score and reward of each trophy.
#include <cstddef>
#include <vector>

#include "core/BaseRemoteConfig.h"
#include "engine/core/AssetReference.h"
#include "road/TrackData.h"

class RemoteConfigRegistry;

namespace Orrindale::Kestova {

class TracksConfig : public BaseRemoteConfig {
    ENGINE_ASSET(TracksConfig)
public:
    static constexpr const char* kPath = "Configs/TracksConfig";

    std::vector<engine::AssetReference<TrackData>> Tracks;

    std::size_t Length() const { return Tracks.size(); }
    TrackData* operator[](std::size_t index) const {
        return index < Tracks.size() ? Tracks[index].get() : nullptr;
    }
    // The first track with that Id, or null.
    TrackData* Find(int id) const;

    // The game's list (null when the asset is missing).
    static TracksConfig* Load();

    // Every listed track's keys, the authored values as defaults. The registry keeps pointers to
    // the tracks, which live for the process.
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
