#pragma once
// Every track of the game, as one list (assets/Configs/TracksConfig.json).
#include <cstddef>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "road/TrackData.h"

namespace Orrindale::Kestova {

class TracksConfig : public engine::ScriptableObject {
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

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
