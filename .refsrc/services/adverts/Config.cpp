/*
 * Builds a short-lived registry both to publish defaults and to read values back, so the two
 * directions share one key, default and lower bound. A value read back lands in the library config
 * that AdvertsConfig refers to, not in this object.
 */
#include "services/adverts/Config.h"

#include "core/RemoteConfigRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Orrindale::Kestova::Adverts {

void Config::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "AdvertsConfig", AdvertsConfig);
}

void Config::RegisterRemoteKeys(RemoteConfigRegistry& registry) {
    Fennmark::Adverts::Config* config = AdvertsConfig.get();
    if (config == nullptr) {
        engine::Log::Error(std::string("Adverts::Config: no adverts config for ") + kInterstitialTimeoutKey);
        return;
    }
    engine::Ref<Fennmark::Adverts::Config> target(*config);
    registry.AddFloat(
        kInterstitialTimeoutKey, config->InterstitialTimeout,
        [target](float seconds) {
            // The setter holds a Ref, not the raw pointer, so it can check that the config still
            // exists before it writes.
            if (target) target->InterstitialTimeout = seconds;
        },
        RemoteConfigRule::AtLeast(1));
}

void Config::AddRemoteDefaults(RemoteConfigDefaults& defaults) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Publish(defaults);
}

void Config::ApplyRemoteConfig(RemoteConfigReader& config) {
    RemoteConfigRegistry registry;
    RegisterRemoteKeys(registry);
    registry.Read(config);
}

}  // namespace Orrindale::Kestova::Adverts
