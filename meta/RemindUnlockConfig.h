#pragma once
// How often the results screen may remind the player of an unlock waiting in the menus.
//
// Remote keys: "remind_unlock_timeout" (float seconds), "remind_unlock_extra_coins" (float; kept
// for the reminder's offer, paid nowhere yet); both at least 0.
#include "core/BaseRemoteConfig.h"

class RemoteConfigRegistry;

namespace Orrindale::Kestova {

class RemindUnlockConfig : public BaseRemoteConfig {
    ENGINE_ASSET(RemindUnlockConfig)
public:
    static constexpr const char* kAssetPath = "Configs/RemindUnlockConfig";
    static constexpr const char* kTimeoutKey = "remind_unlock_timeout";
    static constexpr const char* kExtraCoinsKey = "remind_unlock_extra_coins";

    float RemindTimeout = 300.0f;  // seconds between reminders
    float ExtraCoins = 0.0f;

    void FromJson(const nlohmann::json& json) override;
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};

}  // namespace Orrindale::Kestova
