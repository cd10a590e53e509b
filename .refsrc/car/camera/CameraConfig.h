#pragma once
// Which race camera rigs the player gets: the one used until they choose, and whether they may
// choose at all (remote configuration can force one rig for everybody).
//
// Remote keys: "camera_default_type" (byte), "camera_forced_type" (byte), "camera_allow_change"
// (bool).
#include <cstdint>

#include "core/BaseRemoteConfig.h"

class RemoteConfigRegistry;

namespace Orrindale::Kestova::Data {

class CameraConfig : public BaseRemoteConfig {
    ENGINE_ASSET(CameraConfig)
public:
    static constexpr const char* kDefaultTypeKey = "camera_default_type";
    static constexpr const char* kForcedTypeKey = "camera_forced_type";
    static constexpr const char* kAllowChangeKey = "camera_allow_change";

    std::uint8_t DefaultType = 0;  // rig used when the player never chose one
    std::uint8_t ForcedType = 0;   // rig used when changing is not allowed
    bool AllowChange = true;

    void FromJson(const nlohmann::json& json) override;
    // Offers the three fields to remote configuration under their keys, with their values now as
    // the defaults.
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the keys above with the fields' values now as defaults, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};

}  // namespace Orrindale::Kestova::Data
