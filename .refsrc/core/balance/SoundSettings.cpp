/*
 * Loads the sound settings and finds the collision clip for a physics layer through a lazily built
 * index table.
 */
#include "core/balance/SoundSettings.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace GameBalance {

const std::string* SoundSettings::GetAudioClipCollision(int layer) const {
    // Later lookups reuse the table, so lists edited directly after the first lookup go unnoticed
    // until FromJson runs again.
    if (!collisionClips_) {
        collisionClips_.emplace();
        // Pairs beyond the shorter list have no partner and are left out.
        const std::size_t count = std::min(m_Layers.size(), m_AudioClips.size());
        // Layers {8, 9, 8} with three clips give 8 -> 0 and 9 -> 1; the third pair is reported and
        // skipped.
        for (std::size_t i = 0; i < count; ++i)
            if (!collisionClips_->try_emplace(m_Layers[i].value, i).second)
                engine::Log::Error(fmt::format("Doble layer: {0}", m_Layers[i].value));
    }
    auto it = collisionClips_->find(layer);
    // The pointer refers into m_AudioClips, so don't keep it across a reload.
    return it == collisionClips_->end() ? nullptr : &m_AudioClips[it->second];
}

void SoundSettings::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "m_StandartSnapshot", m_StandartSnapshot);
    engine::ReadField(json, "m_PauseSnapshot", m_PauseSnapshot);
    engine::ReadField(json, "m_MuteSnapshot", m_MuteSnapshot);
    engine::ReadField(json, "m_AsphaltSlip", m_AsphaltSlip);
    engine::ReadField(json, "m_GroundSlip", m_GroundSlip);
    engine::ReadNumber(json, "m_CollisionSoundMultiplayer", m_CollisionSoundMultiplayer, 0.0f, 1000.0f);
    // contains must come first, since operator[] on a const json requires the key to exist.
    if (std::vector<int> layers; json.contains("m_Layers") && !json["m_Layers"].is_null() &&
                                 engine::ReadIntegers(json, "m_Layers", layers, 0, Layer::kMax)) {
        m_Layers.clear();
        for (const int layer : layers) m_Layers.push_back(Layer{layer});
    }
    engine::ReadField(json, "m_AudioClips", m_AudioClips);
    collisionClips_.reset();  // the table follows the lists it was built from
}

}  // namespace GameBalance
