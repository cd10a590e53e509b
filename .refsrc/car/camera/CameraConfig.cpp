/*
 * Loads the camera choice from JSON and lets remote configuration replace it. RegisterRemoteKeys
 * is the one list of keys for both directions: a short-lived registry is filled from it, then
 * either published as defaults or read back into the fields.
 */
#include "car/camera/CameraConfig.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova::Data {

void CameraConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "DefaultType", DefaultType);
    engine::ReadField(json, "ForcedType", ForcedType);
    engine::ReadField(json, "AllowChange", AllowChange);
}

void CameraConfig::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // Each setter tests this reference before it writes, so a call that finds it empty changes
    // nothing.
    engine::Ref<CameraConfig> self(*this);
    registry.AddByte(kDefaultTypeKey, DefaultType, [self](std::uint8_t v) {
        if (self) self->DefaultType = v;
    });
    registry.AddByte(kForcedTypeKey, ForcedType, [self](std::uint8_t v) {
        if (self) self->ForcedType = v;
    });
    registry.AddBool(kAllowChangeKey, AllowChange, [self](bool v) {
        if (self) self->AllowChange = v;
    });
}

void CameraConfig::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void CameraConfig::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

}  // namespace Orrindale::Kestova::Data
