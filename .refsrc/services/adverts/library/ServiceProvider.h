#pragma once
// The advertising service's provider: sets the service up when created (test devices, the
// mediation partner's do-not-sell flag, the app paused under full-screen adverts, the request
// configuration) and hands out its interstitial and rewarded video. The advert manager on the
// same object finds it there.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/adverts/library/Provider.h"

namespace Fennmark::Adverts {

class ServiceInterstitial;
class ServiceRewardedVideo;
class TestingDevices;

class ServiceProvider : public Provider {
    ENGINE_COMPONENT(ServiceProvider)
public:
    static constexpr const char* kSimulator = "SIMULATOR";

    const TestingDevices* testDevices = nullptr;
    engine::Ref<ServiceInterstitial> interstitial;
    engine::Ref<ServiceRewardedVideo> rewardedVideo;

    void Awake() override;
    Interstitial* GetInterstitial() override;
    RewardedVideo* GetRewardedVideo() override;

    // "SIMULATOR", then the listed devices.
    std::vector<std::string> TestDeviceIds() const;
    // Only a development build passes its test devices to the service.
    static constexpr bool kPassTestDevices = kDevChecks;

private:
    void Bind();
};

}  // namespace Fennmark::Adverts
