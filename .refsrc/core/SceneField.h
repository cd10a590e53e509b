#pragma once
// A reference to a scene that survives as its plain name. Converts to the name wherever a scene
// name is expected (engine.LoadScene(field)). In JSON either the name itself or
// {"m_SceneName": "...", "m_SceneAsset": "..."}; the scene asset is editor information only.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Orrindale {

class SceneField {
public:
    SceneField() = default;
    explicit SceneField(std::string sceneName) : m_SceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return m_SceneName; }
    operator const std::string&() const { return m_SceneName; }

    void FromJson(const nlohmann::json& json);

    std::string m_SceneAsset;
    std::string m_SceneName;
};

}  // namespace Orrindale
