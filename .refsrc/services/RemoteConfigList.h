#pragma once
// The start-up's list of the assets that take part in remote configuration, in the order they
// publish and read their keys (assets/StartUp/RemoteConfig.json).
#include <vector>

#include "core/BaseRemoteConfig.h"
#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova::Services {

class RemoteConfigList : public engine::ScriptableObject {
    ENGINE_ASSET(RemoteConfigList)
public:
    static constexpr const char* kAssetPath = "StartUp/RemoteConfig";

    std::vector<engine::AssetReference<BaseRemoteConfig>> Configs;

    // Every entry must name an asset that takes part (derives from BaseRemoteConfig).
    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova::Services
