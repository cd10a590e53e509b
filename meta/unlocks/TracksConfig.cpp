/*
 * Holds the list of tracks, loaded as an asset from a fixed path, and looks them up by id.
 */
#include "meta/unlocks/TracksConfig.h"

#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"

namespace Orrindale::Kestova {

TrackData* TracksConfig::Find(int id) const {
    // Unresolved references are skipped, and the first match wins if an id repeats.
    for (const auto& track : Tracks)
        if (track && track->Id == id) return track.get();
    return nullptr;
}

TracksConfig* TracksConfig::Load() {
    return engine::Resources::Load<TracksConfig>(kPath);
}

void TracksConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Tracks", Tracks);
}

}  // namespace Orrindale::Kestova
