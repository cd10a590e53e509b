/*
 * Fills the five sections of the root settings from one JSON object, with one key per section and
 * no values of its own.
 */
#include "core/balance/Settings.h"

#include "engine/core/JsonFields.h"

namespace GameBalance {

void Settings::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "m_GameSettings", m_GameSettings);
    engine::ReadField(json, "m_GraphicsSettings", m_GraphicsSettings);
    engine::ReadField(json, "m_LayerSettings", m_LayerSettings);
    engine::ReadField(json, "m_SoundSettings", m_SoundSettings);
    engine::ReadField(json, "m_ResourcesSettings", m_ResourcesSettings);
}

}  // namespace GameBalance
