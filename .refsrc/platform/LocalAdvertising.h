#pragma once
// The advertising service's local stand-in. Each load draws its fill from the stand-in's own
// random stream (seeded by the run's --seed, so a run repeats; the game's draws are untouched) and
// answers on the main-thread queue `loadSeconds` of run time later: an advert, or "No fill". A
// loaded advert can be shown until `expireSeconds` of the wall clock have passed (a suspend counts,
// as a night away does on a device), once; a shown one takes the screen as an AdvertOverlay.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/AdvertsSettings.h"
#include "platform/IAdvertising.h"

namespace platform {

class AdvertOverlay;
class MainThreadQueue;

class LocalAdvertising : public IAdvertising {
public:
    // `headless` picks the default viewer (watch headless, manual in a window).
    LocalAdvertising(MainThreadQueue& queue, AdvertsSettings settings, unsigned seed, bool headless);
    ~LocalAdvertising() override;
    LocalAdvertising(const LocalAdvertising&) = delete;
    LocalAdvertising& operator=(const LocalAdvertising&) = delete;

    void Initialize(std::function<void()> done) override;
    void SetRequestConfiguration(const AdvertRequestConfiguration& configuration) override;
    void SetAppPauseOnFullScreen(bool pause) override { pausesApp_ = pause; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void LoadInterstitial(const AdvertRequest& request, LoadCallback done) override;
    void LoadRewarded(const AdvertRequest& request, LoadCallback done) override;

    // What the game asked of the service.
    bool Initialized() const { return initialized_; }
    bool PausesApp() const { return pausesApp_; }
    bool DoNotSell() const { return doNotSell_; }
    const AdvertRequestConfiguration& RequestConfiguration() const { return configuration_; }
    int Requests() const { return requests_; }
    int RewardedRequests() const { return rewardedRequests_; }
    // The overlay on the screen now, or null.
    AdvertOverlay* Showing() const;
    const AdvertsSettings& Settings() const { return settings_; }
    AdvertViewer Viewer() const { return viewer_; }

private:
    class Advert;

    void Load(bool rewarded, const AdvertRequest& request, LoadCallback done);
    // Runs `callback` from the queue at the first drain at or after `runTime` of the engine's run time.
    void PostAt(double runTime, std::function<void()> callback);

    MainThreadQueue& queue_;
    AdvertsSettings settings_;
    AdvertViewer viewer_;
    std::mt19937 random_;
    bool initialized_ = false;
    bool pausesApp_ = false;
    bool doNotSell_ = false;
    AdvertRequestConfiguration configuration_;
    int requests_ = 0;
    int rewardedRequests_ = 0;
    std::shared_ptr<Advert> showing_;
    // Queued callbacks outlive nothing: they hold this and do nothing once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
