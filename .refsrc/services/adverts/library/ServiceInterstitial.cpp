/*
 * Holds at most one service advert and turns its callbacks into the Interstitial events. LoadAd
 * replaces the held advert and numbers the request, and the answer stores the new advert and
 * attaches its callbacks. A normal close only sets adClosed, which OnApplicationPause turns into
 * OnAdClosed on resume.
 */
#include "services/adverts/library/ServiceInterstitial.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/IAdvertising.h"

namespace Fennmark::Adverts {

void ServiceInterstitial::DestroyAdvert() {
    if (!interstitialAd) return;
    // The callbacks are detached first, so the discarded advert can no longer reach this component
    // through them while it is destroyed.
    interstitialAd->Opened = nullptr;
    interstitialAd->Closed = nullptr;
    interstitialAd->FailedToShow = nullptr;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void ServiceInterstitial::OnDestroy() {
    DestroyAdvert();
}

void ServiceInterstitial::LoadAd() {
    DestroyAdvert();
    platform::IAdvertising* service = platform::IAdvertising::Current();
    if (service == nullptr) {
        OnAdFailedToLoad.Invoke();
        return;
    }
    // If a second LoadAd comes before the first has answered, loads_ is 2, so the answer carrying
    // 1 is stale and its advert is destroyed instead of stored.
    const int load = ++loads_;
    engine::Ref<ServiceInterstitial> self(this);
    service->LoadInterstitial(
        {id, {}, {}, 0.0},
        [self, load](const std::shared_ptr<platform::FullScreenAdvert>& advert, const std::string& error) {
            if (!self || load != self->loads_) {
                if (advert) advert->Destroy();
                return;
            }
            if (!advert) {
                engine::Log::Info("Interstitial failed to load: " + error);
                self->OnAdFailedToLoad.Invoke();
                return;
            }
            self->interstitialAd = advert;
            // Raised while the game is paused under the advert: the close waits for the resume.
            advert->Opened = [self] {
                if (self) self->OnAdOpened.Invoke();
            };
            advert->Closed = [self] {
                if (!self) return;
                self->adClosed = true;
                self->DestroyAdvert();
            };
            advert->FailedToShow = [self](const std::string& why) {
                if (!self) return;
                engine::Log::Warning("Interstitial failed to show: " + why);
                self->DestroyAdvert();
                self->OnAdClosed.Invoke();
            };
            // Raised last, so a listener that calls Show from this event finds the advert stored
            // and its callbacks attached.
            self->OnAdLoaded.Invoke();
        });
}

void ServiceInterstitial::Show() {
    if (interstitialAd && interstitialAd->CanShow()) {
        interstitialAd->Show();
        return;
    }
    // Nothing the service would show: no close would ever come.
    DestroyAdvert();
    OnAdClosed.Invoke();
}

void ServiceInterstitial::OnApplicationPause(bool paused) {
    if (paused || !adClosed) return;
    // Cleared before the event so that one close is reported once; a resume with no closed advert
    // behind it returns above.
    adClosed = false;
    OnAdClosed.Invoke();
}

}  // namespace Fennmark::Adverts
