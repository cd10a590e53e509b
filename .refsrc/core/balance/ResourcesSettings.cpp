/*
 * Loads the names of the sound player and loading screen templates from their JSON keys.
 */
#include "core/balance/ResourcesSettings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void ResourcesSettings::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "m_SoundControllerInUI", m_SoundControllerInUI);
    engine::ReadField(json, "m_LoadingScreenUI", m_LoadingScreenUI);
}

}  // namespace GameBalance
