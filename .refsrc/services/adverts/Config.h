#pragma once
// The adverts' remotely configurable settings: the pacing interval of the library's config.
//
// Remote key: "ads_interstitial_timeout" (float, at least 1 s) = AdvertsConfig's
// InterstitialTimeout.
#include "core/BaseRemoteConfig.h"
#include "engine/core/AssetReference.h"
#include "services/adverts/library/Config.h"

class RemoteConfigRegistry;

namespace Orrindale::Kestova::Adverts {

class Config : public BaseRemoteConfig {
    ENGINE_ASSET(Config)
public:
    static constexpr const char* kAssetPath = "Adverts/RemoteAdvertsConfig";
    static constexpr const char* kInterstitialTimeoutKey = "ads_interstitial_timeout";

    engine::AssetReference<Fennmark::Adverts::Config> AdvertsConfig;

    void FromJson(const nlohmann::json& json) override;
    // Offers the key with the authored interval as its default. A missing library config offers
    // nothing (logged).
    void RegisterRemoteKeys(RemoteConfigRegistry& registry);
    // Remote configuration: the key with the interval now as its default, and back.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override;
    void ApplyRemoteConfig(RemoteConfigReader& config) override;
};

}  // namespace Orrindale::Kestova::Adverts
