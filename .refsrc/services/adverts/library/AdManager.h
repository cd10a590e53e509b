#pragma once
// The one advert manager of the game: paces interstitials and hands rewarded-video outcomes to the
// listener on top of its stack.
//
// Pacing, in unscaled time: the waiting period restarts when the manager starts and whenever an
// advert has closed (StartWaiting only when not already waiting; RestartWaiting always, which is
// what every rewarded outcome does, so an interstitial never follows a rewarded video sooner than
// one interval later). While waiting, each frame adds its unscaled delta to timePassed; once that
// exceeds the interval, waiting ends and, unless one is loaded already, an interstitial is
// requested. GetInterstitialAd hands out the real interstitial only when it is loaded and the
// interval has passed; else the null one, which closes at once.
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Ref.h"

namespace Fennmark::Adverts {

class Config;
class Interstitial;
class NullInterstitial;
class Provider;
class RewardedVideo;
class RewardedVideoListener;

class AdManager : public Orrindale::Singleton<AdManager> {
    ENGINE_COMPONENT(AdManager)
public:
    float timePassed = 0.0f;
    bool isWaiting = false;
    bool isReady = false;
    bool isDisabled = false;
    engine::Ref<Provider> provider;
    engine::Ref<Interstitial> interstitial;
    engine::Ref<Interstitial> nullInterstitial;
    const Fennmark::Adverts::Config* Config = nullptr;  // unset at the start: assets' "Adverts/AdvertsConfig"
    std::function<void()> OnAdClosed;
    engine::Ref<RewardedVideo> rewardedVideo;
    std::vector<RewardedVideoListener*> rewardedVideoListeners;

    static constexpr const char* kConfigPath = "Adverts/AdvertsConfig";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Keeps `onClosed` as the one-shot close action and returns what to show.
    Interstitial& GetInterstitialAd(std::function<void()> onClosed);
    void StartWaiting();
    void RestartWaiting();
    void StopWaiting();
    void SkipWaiting();
    void RequestInterstitial();
    bool IsDisabled() const { return isDisabled; }
    void EnableAdverts();
    void DisableAdverts();

    void AddVideoListener(RewardedVideoListener& listener);
    // Pops the top listener; the new top refreshes its interface.
    void RemoveVideoListener();
    // Takes `listener` off wherever it is (a pop when it is on top).
    void RemoveVideoListener(const RewardedVideoListener& listener);
    RewardedVideoListener* TopListener() const;

    float InterstitialTimeout() const;

private:
    void InterstitialLoaded();
    void InterstitialOpened();
    void InterstitialClosed();
    void InterstitialFailedToLoad();
    void NullInterstitialClosed();
    void RunOnAdClosed();
    void VideoLoaded();
    void VideoClosed();
    void VideoCanceled();
    void VideoRewarded(const std::string& reward, double amount);
    void VideoFailedToLoad();
    void Unhook();

    bool hooked_ = false;
};

}  // namespace Fennmark::Adverts
