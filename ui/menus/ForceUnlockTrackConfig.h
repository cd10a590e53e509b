#pragma once
// Which track the forced unlock pushes the player to (assets/Configs/ForceUnlockTrack).
#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "road/TrackData.h"

namespace Orrindale::Kestova {

class ForceUnlockTrackConfig : public engine::ScriptableObject {
    ENGINE_ASSET(ForceUnlockTrackConfig)
public:
    static constexpr const char* kAssetPath = "Configs/ForceUnlockTrack";

    engine::AssetReference<TrackData> Track;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
