#pragma once
// Templates the game instantiates from anywhere: the user-interface sound player and the loading
// screen, named as the scene code registers them.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace GameBalance {

class ResourcesSettings {
public:
    std::string m_SoundControllerInUI;
    std::string m_LoadingScreenUI;

    const std::string& SoundControllerInUI() const { return m_SoundControllerInUI; }
    const std::string& LoadingScreenUI() const { return m_LoadingScreenUI; }

    void FromJson(const nlohmann::json& json);
};

}  // namespace GameBalance
