/*
 * Reads the asset list from JSON, then logs an error for each entry whose asset exists but is not
 * a BaseRemoteConfig; such an entry stays in the list.
 */
#include "services/RemoteConfigList.h"

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace Orrindale::Kestova::Services {

void RemoteConfigList::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Configs", Configs);
    for (const auto& config : Configs)
        if (config.asset() != nullptr && config.get() == nullptr)
            engine::Log::Error("RemoteConfigList: " + config.path() +
                               " does not take part in remote configuration");
}

}  // namespace Orrindale::Kestova::Services
