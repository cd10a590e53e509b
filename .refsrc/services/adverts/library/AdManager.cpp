/*
 * Subscribes to the provider's adverts in Awake and turns their events into pacing state and
 * listener calls. isWaiting means the interval is running, isReady that an interstitial is loaded,
 * and isDisabled holds both at false. Update ends the wait and requests an advert,
 * GetInterstitialAd reads the flags, and the interstitial close handlers start the next wait
 * before they run the caller's one-shot action. Awake has to run before GetInterstitialAd, which
 * relies on the null interstitial set up there.
 */
#include "services/adverts/library/AdManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "services/adverts/library/Config.h"
#include "services/adverts/library/Interstitial.h"
#include "services/adverts/library/NullInterstitial.h"
#include "services/adverts/library/Provider.h"
#include "services/adverts/library/RewardedVideo.h"
#include "services/adverts/library/RewardedVideoListener.h"

namespace Fennmark::Adverts {

void AdManager::Awake() {
    Singleton::Awake();
    // A duplicate leaves before it subscribes, so hooked_ stays false and its OnDestroy has
    // nothing to undo.
    if (IsDuplicate) return;
    provider = engine::Ref<Provider>(gameObject().GetComponent<Provider>());
    if (provider) {
        interstitial = engine::Ref<Interstitial>(provider->GetInterstitial());
        rewardedVideo = engine::Ref<RewardedVideo>(provider->GetRewardedVideo());
    } else {
        engine::Log::Warning("AdManager: no advert provider on " + gameObject().name() +
                             "; no adverts will show.");
    }
    // Set up even when a real interstitial exists: GetInterstitialAd returns a reference and needs
    // this one whenever the real one may not show.
    NullInterstitial* none = gameObject().GetComponent<NullInterstitial>();
    if (none == nullptr) none = &gameObject().AddComponent<NullInterstitial>();
    nullInterstitial = engine::Ref<Interstitial>(none);

    nullInterstitial->OnAdClosed.AddListener(this, &AdManager::NullInterstitialClosed);
    if (interstitial) {
        interstitial->OnAdLoaded.AddListener(this, &AdManager::InterstitialLoaded);
        interstitial->OnAdOpened.AddListener(this, &AdManager::InterstitialOpened);
        interstitial->OnAdClosed.AddListener(this, &AdManager::InterstitialClosed);
        interstitial->OnAdFailedToLoad.AddListener(this, &AdManager::InterstitialFailedToLoad);
    }
    if (rewardedVideo) {
        rewardedVideo->OnAdLoaded.AddListener(this, &AdManager::VideoLoaded);
        rewardedVideo->OnAdClosed.AddListener(this, &AdManager::VideoClosed);
        rewardedVideo->OnAdCanceled.AddListener(this, &AdManager::VideoCanceled);
        rewardedVideo->OnAdRewarded.AddListener(this, &AdManager::VideoRewarded);
        rewardedVideo->OnAdFailedToLoad.AddListener(this, &AdManager::VideoFailedToLoad);
    }
    rewardedVideoListeners.clear();
    hooked_ = true;
}

void AdManager::Start() {
    if (IsDuplicate) return;
    // A config assigned beforehand is kept. If none loads, InterstitialTimeout falls back to 120
    // seconds.
    if (Config == nullptr) Config = engine::Resources::Load<Adverts::Config>(kConfigPath);
    RestartWaiting();
}

void AdManager::OnDestroy() {
    Unhook();
}

// Mirrors the subscriptions made in Awake, so a handler added there needs its removal here.
// Clearing hooked_ first makes a second call do nothing.
void AdManager::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    if (nullInterstitial)
        nullInterstitial->OnAdClosed.RemoveListener(this, &AdManager::NullInterstitialClosed);
    if (interstitial) {
        interstitial->OnAdLoaded.RemoveListener(this, &AdManager::InterstitialLoaded);
        interstitial->OnAdOpened.RemoveListener(this, &AdManager::InterstitialOpened);
        interstitial->OnAdClosed.RemoveListener(this, &AdManager::InterstitialClosed);
        interstitial->OnAdFailedToLoad.RemoveListener(this, &AdManager::InterstitialFailedToLoad);
    }
    if (rewardedVideo) {
        rewardedVideo->OnAdLoaded.RemoveListener(this, &AdManager::VideoLoaded);
        rewardedVideo->OnAdClosed.RemoveListener(this, &AdManager::VideoClosed);
        rewardedVideo->OnAdCanceled.RemoveListener(this, &AdManager::VideoCanceled);
        rewardedVideo->OnAdRewarded.RemoveListener(this, &AdManager::VideoRewarded);
        rewardedVideo->OnAdFailedToLoad.RemoveListener(this, &AdManager::VideoFailedToLoad);
    }
}

float AdManager::InterstitialTimeout() const {
    return Config != nullptr ? Config->InterstitialTimeout : 120.0f;
}

void AdManager::Update() {
    if (!isWaiting || isDisabled) return;
    timePassed += engine::Time::unscaledDeltaTime();
    // The comparison is strict: with an interval of 120, a timePassed of exactly 120 still waits.
    // An advert that is already loaded is kept and not requested again.
    if (timePassed > InterstitialTimeout()) {
        isWaiting = false;
        if (!isReady) RequestInterstitial();
    }
}

// A close action that has not run yet is replaced by the new one. isReady stays set here and is
// cleared when the advert opens or closes, so asking without showing does not use the advert up.
Interstitial& AdManager::GetInterstitialAd(std::function<void()> onClosed) {
    OnAdClosed = std::move(onClosed);
    if (isReady && !isWaiting && interstitial) return *interstitial;
    return *nullInterstitial;
}

// Leaves a wait in progress alone, so timePassed keeps what it has counted.
void AdManager::StartWaiting() {
    if (!isWaiting) RestartWaiting();
}

void AdManager::RestartWaiting() {
    timePassed = 0.0f;
    isWaiting = !isDisabled;
}

void AdManager::StopWaiting() {
    isWaiting = false;
}

// Sets the count to the limit, not past it, so the next Update with a positive delta ends the wait
// and makes the request. It has no effect while no wait is running, since the next RestartWaiting
// sets the count to 0.
void AdManager::SkipWaiting() {
    timePassed = InterstitialTimeout();
}

void AdManager::RequestInterstitial() {
    if (!isDisabled && interstitial) interstitial->LoadAd();
}

void AdManager::EnableAdverts() {
    isDisabled = false;
    StartWaiting();
}

// Forgets an advert that was already loaded, so after EnableAdverts a full interval passes before
// a new one is requested.
void AdManager::DisableAdverts() {
    isWaiting = false;
    isReady = false;
    isDisabled = true;
}

void AdManager::AddVideoListener(RewardedVideoListener& listener) {
    rewardedVideoListeners.push_back(&listener);
}

void AdManager::RemoveVideoListener() {
    if (rewardedVideoListeners.empty()) return;
    rewardedVideoListeners.pop_back();
    if (RewardedVideoListener* top = TopListener()) top->RefreshInterface();
}

void AdManager::RemoveVideoListener(const RewardedVideoListener& listener) {
    // Only removal from the top changes who hears the outcomes, so only then is a listener
    // refreshed. Further down, the entry is erased silently, the lowest one if the listener was
    // added more than once.
    if (TopListener() == &listener) {
        RemoveVideoListener();
        return;
    }
    auto it = std::find(rewardedVideoListeners.begin(), rewardedVideoListeners.end(), &listener);
    if (it != rewardedVideoListeners.end()) rewardedVideoListeners.erase(it);
}

RewardedVideoListener* AdManager::TopListener() const {
    return rewardedVideoListeners.empty() ? nullptr : rewardedVideoListeners.back();
}

void AdManager::InterstitialLoaded() {
    // A load that finishes after adverts were disabled does not count as ready.
    isReady = !isDisabled;
}

void AdManager::InterstitialOpened() {
    isReady = false;
}

void AdManager::InterstitialClosed() {
    // Whether it was seen or could not show, the advert is gone: the next one loads after the
    // interval, instead of the manager waiting for ever on one it thinks is ready.
    isReady = false;
    StartWaiting();
    RunOnAdClosed();
}

void AdManager::InterstitialFailedToLoad() {
    // A failed load is tried again after another full interval, not at once.
    StartWaiting();
}

void AdManager::NullInterstitialClosed() {
    // A null advert closed in mid-wait does not push the next real one back. If the wait was
    // already over, for instance while a load was still pending, a new interval starts.
    StartWaiting();
    RunOnAdClosed();
}

void AdManager::RunOnAdClosed() {
    // The action is moved out and the member cleared before the call, so the action may itself
    // call GetInterstitialAd and store a new one without losing it.
    std::function<void()> closed = std::move(OnAdClosed);
    OnAdClosed = nullptr;
    if (closed) closed();
}

void AdManager::VideoLoaded() {
    if (RewardedVideoListener* top = TopListener()) top->AdLoaded();
}

void AdManager::VideoClosed() {
    // isReady is left as it is: an interstitial already loaded is held back for the new interval,
    // then offered without another request.
    RestartWaiting();
    if (RewardedVideoListener* top = TopListener()) top->AdClosed();
}

void AdManager::VideoCanceled() {
    RestartWaiting();
    if (RewardedVideoListener* top = TopListener()) top->AdCanceled();
}

void AdManager::VideoRewarded(const std::string& reward, double amount) {
    RestartWaiting();
    if (RewardedVideoListener* top = TopListener()) top->AdRewarded(reward, amount);
}

void AdManager::VideoFailedToLoad() {
    // No restart here: nothing was shown, so the interstitial pacing goes on.
    if (RewardedVideoListener* top = TopListener()) top->AdFailedToLoad();
}

}  // namespace Fennmark::Adverts
