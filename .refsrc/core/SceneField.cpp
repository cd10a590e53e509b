/*
 * Fills a scene reference from JSON: a bare string replaces only the name and leaves m_SceneAsset
 * as it was, anything else is read field by field.
 */
#include "core/SceneField.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace Orrindale {

void SceneField::FromJson(const nlohmann::json& json) {
    if (json.is_string()) {
        m_SceneName = json.get<std::string>();
        return;
    }
    engine::ReadField(json, "m_SceneAsset", m_SceneAsset);
    engine::ReadField(json, "m_SceneName", m_SceneName);
}

}  // namespace Orrindale
