#pragma once
// The rewarded video of the advertising service (platform::IAdvertising).
//
// The service answers a load and raises its full-screen events on its own time; here they only
// set flags. Once per frame the flags become callbacks, at most one a frame: loaded, else failed
// to load, else started. The outcome of a shown video comes when the application resumes from the
// advert's pause: first the reward it earned (if any), then closed when it was watched or
// cancelled when it was not. A video that cannot show (not ready, or refused by the service) reports
// cancelled at once, so whoever asked for it is not left waiting.
#include <memory>
#include <string>

#include "services/adverts/library/RewardedVideo.h"

namespace platform {
class FullScreenAdvert;
}

namespace Fennmark::Adverts {

class ServiceRewardedVideo : public RewardedVideo {
    ENGINE_COMPONENT(ServiceRewardedVideo)
public:
    struct Reward {
        std::string type;
        double amount = 0.0;
    };

    std::shared_ptr<Reward> reward;  // earned and not yet delivered
    std::shared_ptr<platform::FullScreenAdvert> rewardedAd;
    bool adRequested = false;
    bool adLoaded = false;
    bool adFailedToLoad = false;
    bool adStarted = false;
    bool adClosed = false;
    bool adViewed = false;

    void LoadAd(const RewardedVideoUnit& unit) override;
    void Show() override;
    bool IsReady() const override;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void DestroyAdvert();
    // A video that cannot show ends as one abandoned, so whoever asked is not left waiting.
    void ReportCanceled();
    int loads_ = 0;         // the load whose answer counts
    bool showing_ = false;  // shown, and its outcome not yet delivered
};

}  // namespace Fennmark::Adverts
