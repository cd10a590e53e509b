/*
 * Keeps one rewarded advert at a time and carries it from request to outcome. LoadAd replaces the
 * held advert and hooks its callbacks, and Show plays it if it can still be shown. The flags set
 * by those callbacks become events in Update and, on resume, in OnApplicationPause. Two guards
 * hold the cycle together: loads_ makes answers to older requests count for nothing, and showing_
 * holds off a new load until the outcome is due.
 */
#include "services/adverts/library/ServiceRewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/IAdvertising.h"
#include "services/adverts/library/RewardedVideoUnit.h"

namespace Fennmark::Adverts {

// Does nothing without an advert, so callers need not check. The handlers are cleared first, so
// destroying the advert cannot call back into this object.
void ServiceRewardedVideo::DestroyAdvert() {
    if (!rewardedAd) return;
    rewardedAd->Opened = nullptr;
    rewardedAd->Closed = nullptr;
    rewardedAd->FailedToShow = nullptr;
    rewardedAd->Destroy();
    rewardedAd.reset();
}

void ServiceRewardedVideo::OnDestroy() {
    DestroyAdvert();
}

void ServiceRewardedVideo::LoadAd(const RewardedVideoUnit& unit) {
    // The frame that shows a video goes on to its physics steps, where a preloader sees nothing
    // ready: a request then would destroy the advert on the screen, and its outcome with it. The
    // outcome starts the preloader's next cycle anyway.
    if (showing_) return;
    DestroyAdvert();
    adRequested = true;
    adLoaded = false;
    OnAdRequested.Invoke();
    platform::IAdvertising* service = platform::IAdvertising::Current();
    // Each load gets its own number: if a second load raises loads_ from 1 to 2, the answer
    // carrying 1 no longer matches and its advert is destroyed, not stored.
    const int load = ++loads_;
    if (service == nullptr) {
        adRequested = false;
        adFailedToLoad = true;
        return;
    }
    engine::Ref<ServiceRewardedVideo> self(this);
    const platform::AdvertRequest request{unit.serviceUnitId, unit.DisplayName(), unit.editorRewardType,
                                          unit.editorRewardAmount};
    service->LoadRewarded(request, [self, load](const std::shared_ptr<platform::FullScreenAdvert>& advert,
                                                const std::string& error) {
        if (!self || load != self->loads_) {
            if (advert) advert->Destroy();
            return;
        }
        if (!advert) {
            engine::Log::Info("Rewarded video failed to load: " + error);
            self->adRequested = false;
            self->adFailedToLoad = true;
            return;
        }
        self->rewardedAd = advert;
        advert->Opened = [self] {
            if (self) self->adStarted = true;
        };
        advert->Closed = [self] {
            if (!self) return;
            self->adClosed = true;
            self->DestroyAdvert();
        };
        // The service's refusal is an answer on the main thread, before the frame's physics steps:
        // reported at once, so no preloader asks for another video in between.
        advert->FailedToShow = [self](const std::string& why) {
            if (!self) return;
            engine::Log::Warning("Rewarded video failed to show: " + why);
            self->showing_ = false;
            self->DestroyAdvert();
            self->ReportCanceled();
        };
        self->adLoaded = true;
    });
}

bool ServiceRewardedVideo::IsReady() const {
    return rewardedAd != nullptr && rewardedAd->CanShow();
}

void ServiceRewardedVideo::Show() {
    if (!IsReady()) {
        DestroyAdvert();
        ReportCanceled();
        return;
    }
    // Cleared for each showing, so an earlier watched video cannot make an abandoned one count as
    // closed.
    adViewed = false;
    showing_ = true;
    engine::Ref<ServiceRewardedVideo> self(this);
    rewardedAd->Show([self](const std::string& type, double amount) {
        if (!self) return;
        self->reward = std::make_shared<Reward>(Reward{type, amount});
        self->adViewed = true;
    });
}

void ServiceRewardedVideo::Update() {
    // One flag is taken per call: if loaded and started are both set, loaded goes out now and
    // started on the next frame.
    if (adLoaded) {
        adLoaded = false;
        OnAdLoaded.Invoke();
    } else if (adFailedToLoad) {
        adFailedToLoad = false;
        OnAdFailedToLoad.Invoke();
    } else if (adStarted) {
        adStarted = false;
        OnAdStarted.Invoke();
    }
}

void ServiceRewardedVideo::ReportCanceled() {
    adRequested = false;
    OnAdCanceled.Invoke();
}

void ServiceRewardedVideo::OnApplicationPause(bool paused) {
    if (paused) return;
    if (reward) {
        const Reward earned = *reward;
        // Copied out and cleared before the event, so a handler that leads back here cannot
        // deliver the same reward twice.
        reward.reset();
        OnAdRewarded.Invoke(earned.type, earned.amount);
    }
    if (adClosed) {
        adClosed = false;
        adRequested = false;
        // Lowered before the outcome goes out, because a listener may ask for the next video at
        // once and LoadAd ignores requests while this is true.
        showing_ = false;
        if (adViewed)
            OnAdClosed.Invoke();
        else
            OnAdCanceled.Invoke();
        adViewed = false;
    }
}

}  // namespace Fennmark::Adverts
