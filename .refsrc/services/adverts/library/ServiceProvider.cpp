/*
 * Supplies the manager with the service's interstitial and rewarded video, and configures the
 * service when it wakes. Both getters and Awake go through Bind, so the bindings exist whichever
 * runs first. They are created even without a service, in which case the interstitial answers a
 * load with a failure.
 */
#include "services/adverts/library/ServiceProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/IAdvertising.h"
#include "services/adverts/library/ServiceInterstitial.h"
#include "services/adverts/library/ServiceRewardedVideo.h"
#include "services/adverts/library/TestingDevices.h"

namespace Fennmark::Adverts {

// Can be called repeatedly: a binding already set is kept, then one on the same object is reused,
// and only then is a new component added.
void ServiceProvider::Bind() {
    // The bindings sit beside the provider unless the scene wired others.
    if (!interstitial) {
        ServiceInterstitial* own = gameObject().GetComponent<ServiceInterstitial>();
        interstitial =
            engine::Ref<ServiceInterstitial>(own ? own : &gameObject().AddComponent<ServiceInterstitial>());
    }
    if (!rewardedVideo) {
        ServiceRewardedVideo* own = gameObject().GetComponent<ServiceRewardedVideo>();
        rewardedVideo =
            engine::Ref<ServiceRewardedVideo>(own ? own : &gameObject().AddComponent<ServiceRewardedVideo>());
    }
}

void ServiceProvider::Awake() {
    Provider::Awake();
    Bind();
    platform::IAdvertising* service = platform::IAdvertising::Current();
    if (service == nullptr) {
        engine::Log::Warning("ServiceProvider: no advertising service; adverts will not load.");
        return;
    }
    // The settings and the request configuration are handed over before Initialize, so they are in
    // place when the service starts.
    service->SetDoNotSell(true);
    service->SetAppPauseOnFullScreen(true);
    platform::AdvertRequestConfiguration configuration;
    if (kPassTestDevices) configuration.testDeviceIds = TestDeviceIds();
    service->SetRequestConfiguration(configuration);
    service->Initialize([] {});
}

std::vector<std::string> ServiceProvider::TestDeviceIds() const {
    // The simulator's id comes first and is present even when no testDevices asset is set; the
    // asset's ids follow in their own order.
    std::vector<std::string> ids{kSimulator};
    if (testDevices != nullptr) ids.insert(ids.end(), testDevices->ids.begin(), testDevices->ids.end());
    return ids;
}

Interstitial* ServiceProvider::GetInterstitial() {
    Bind();  // asked before this provider woke
    return interstitial.get();
}

RewardedVideo* ServiceProvider::GetRewardedVideo() {
    // The manager asks from its own Awake, which may run before this component's.
    Bind();
    return rewardedVideo.get();
}

}  // namespace Fennmark::Adverts
