#pragma once
// The interstitial of the advertising service (platform::IAdvertising).
//
// The service pauses the application while its advert shows; the close is raised when the
// application resumes, so the scene load behind it continues on a running game. An advert that
// cannot show (none loaded, the service refuses it, or it fails on the screen) takes the close
// path at once: a scene load waiting on it must go on.
#include <memory>
#include <string>

#include "services/adverts/library/Interstitial.h"

namespace platform {
class FullScreenAdvert;
}

namespace Fennmark::Adverts {

class ServiceInterstitial : public Interstitial {
    ENGINE_COMPONENT(ServiceInterstitial)
public:
    // The service's interstitial unit, a setting of the build.
    static constexpr const char* kUnitId = "kestova-interstitial";

    std::string id = kUnitId;
    std::shared_ptr<platform::FullScreenAdvert> interstitialAd;
    bool adClosed = false;

    void LoadAd() override;
    void Show() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void DestroyAdvert();
    int loads_ = 0;  // the load whose answer counts; earlier ones are let go
};

}  // namespace Fennmark::Adverts
