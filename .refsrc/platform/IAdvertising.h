#pragma once
// The mobile advertising service: set-up, and interstitial and rewarded adverts loaded by unit.
// Load answers arrive on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FullScreenAdvert.h"

namespace platform {

struct AdvertRequest {
    std::string unitId;  // the service's unit identifier
    // What the local stand-in shows and pays; a real service knows its units and ignores these.
    std::string name;
    std::string rewardType;
    double rewardAmount = 0.0;
};

struct AdvertRequestConfiguration {
    // Child-directed treatment stays unspecified; these devices get test adverts.
    std::vector<std::string> testDeviceIds;
};

class IAdvertising {
public:
    // The advert, or null and the reason.
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAdvert> advert, const std::string& error)>;

    virtual ~IAdvertising() = default;

    static IAdvertising* Current();
    static void SetCurrent(IAdvertising* advertising);

    virtual void Initialize(std::function<void()> done) = 0;
    virtual void SetRequestConfiguration(const AdvertRequestConfiguration& configuration) = 0;
    // Whether the application is paused while a full-screen advert shows.
    virtual void SetAppPauseOnFullScreen(bool pause) = 0;
    // The mediation partner's do-not-sell flag.
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void LoadInterstitial(const AdvertRequest& request, LoadCallback done) = 0;
    virtual void LoadRewarded(const AdvertRequest& request, LoadCallback done) = 0;
};

}  // namespace platform
