#pragma once
// Mixer snapshots, tyre slip sounds and the collision sound of each physics layer. Snapshots and
// clips are named; the audio system resolves the names.
#include <cstddef>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/balance/Layer.h"

namespace GameBalance {

class SoundSettings {
public:
    std::string m_StandartSnapshot;
    std::string m_PauseSnapshot;
    std::string m_MuteSnapshot;
    std::string m_AsphaltSlip;
    std::string m_GroundSlip;
    float m_CollisionSoundMultiplayer = 0.0f;  // collision speed that gives full volume
    std::vector<Layer> m_Layers;
    std::vector<std::string> m_AudioClips;  // parallel to m_Layers

    const std::string& StandartSnapshot() const { return m_StandartSnapshot; }
    const std::string& PauseSnapshot() const { return m_PauseSnapshot; }
    const std::string& MuteSnapshot() const { return m_MuteSnapshot; }
    const std::string& AsphaltSlip() const { return m_AsphaltSlip; }
    const std::string& GroundSlip() const { return m_GroundSlip; }
    float CollisionSoundMultiplayer() const { return m_CollisionSoundMultiplayer; }

    // The collision clip of a physics layer, or null when the layer has none. The table is built
    // from the two lists on first use; a layer listed twice is reported ("Doble layer: {0}") and
    // its first clip kept.
    const std::string* GetAudioClipCollision(int layer) const;

    void FromJson(const nlohmann::json& json);

private:
    mutable std::optional<std::map<int, std::size_t>> collisionClips_;
};

}  // namespace GameBalance
