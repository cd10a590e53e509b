/*
 * Takes the adverts config reference from JSON and offers its interstitial timeout to remote
 * configuration, so FromJson has to fill the reference before RegisterRemoteKeys reads it.
 */
#include "services/adverts/Config.h"

#include "car/definition/RemoteConfigRegistry.h"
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
    // The setter may run long after this call, so it keeps its own Ref and skips the write once
    // that is empty.
    engine::Ref<Fennmark::Adverts::Config> target(*config);
    registry.AddFloat(kInterstitialTimeoutKey, config->InterstitialTimeout, [target](float seconds) {
        if (target) target->InterstitialTimeout = seconds;
    });
}

}  // namespace Orrindale::Kestova::Adverts
