/*
 * Loads the reminder settings from the asset's JSON and lets remote config override them.
 * Publishing defaults and reading values both go through RegisterRemoteKeys, so a key added there
 * takes part in both.
 */
#include "meta/RemindUnlockConfig.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova {

void RemindUnlockConfig::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "RemindTimeout", RemindTimeout, 0.0f, 1e9f);
    engine::ReadNumber(json, "ExtraCoins", ExtraCoins, 0.0f, 1e9f);
}

void RemindUnlockConfig::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    // The setters hold a Ref rather than a bare this, and test it before writing to the config.
    engine::Ref<RemindUnlockConfig> self(*this);
    // The field's current value is registered as the default, so defaults published after FromJson
    // reflect the asset.
    registry.AddFloat(
        kTimeoutKey, RemindTimeout,
        [self](float seconds) {
            if (self) self->RemindTimeout = seconds;
        },
        RemoteConfigRule::AtLeast(0));
    registry.AddFloat(
        kExtraCoinsKey, ExtraCoins,
        [self](float coins) {
            if (self) self->ExtraCoins = coins;
        },
        RemoteConfigRule::AtLeast(0));
}

void RemindUnlockConfig::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void RemindUnlockConfig::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

}  // namespace Orrindale::Kestova
