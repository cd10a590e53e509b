#pragma once
// Keeps a rewarded video loaded for the screens of one scene. While enabled it is the advert
// manager's top listener (pushed when enabled, popped when disabled, so the old scene's preloader
// is gone before the new scene's arrives). Once per physics step, when ShouldLoadAd, it requests a
// video: up to MaxAdRequests attempts a cycle, the failures before the last one silent. A closed
// or cancelled video starts a new cycle. At time scale 0 there are no physics steps, so nothing is
// requested while the game is paused; answers that came meanwhile are acted on at the next step.
//
// The derived preloaders decide who hears the outcomes (MenuAdverts: the top of a stack;
// RaceAdverts: everyone).
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/adverts/library/RewardedVideoListener.h"

namespace Fennmark::Adverts {
class AdManager;
class RewardedVideoUnit;
}  // namespace Fennmark::Adverts

namespace Orrindale::Kestova::Adverts {

class AdvertPreloader : public Orrindale::BaseBehaviour, public Fennmark::Adverts::RewardedVideoListener {
public:
    const Fennmark::Adverts::RewardedVideoUnit* AdUnit = nullptr;
    std::uint8_t MaxAdRequests = 3;
    engine::Ref<Fennmark::Adverts::AdManager> Adverts;  // unset: the game's advert manager, once there
    std::uint8_t AdRequests = 0;
    bool AdLoading = false;
    bool LoadingFailed = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

    // The manager's outcomes.
    void AdLoaded() override;
    void AdClosed() override;
    void AdCanceled() override;
    void AdRewarded(const std::string& reward, double amount) override;
    void AdFailedToLoad() override;
    void RefreshInterface() override;

    virtual bool ShouldLoadAd() const;
    virtual void AddListener(Fennmark::Adverts::RewardedVideoListener& listener) = 0;
    virtual void RemoveListener(Fennmark::Adverts::RewardedVideoListener& listener) = 0;

    bool IsReady() const;
    bool IsFailedToLoad() const { return LoadingFailed; }
    void LoadAd();
    void Show();
    // A new cycle: no attempts made, none loading, no failure.
    void Reset();

protected:
    virtual void InvokeAdLoaded() = 0;
    virtual void InvokeAdClosed() = 0;
    virtual void InvokeAdCanceled() = 0;
    virtual void InvokeAdRewarded(const std::string& name, double value) = 0;
    virtual void InvokeAdFailedToLoad() = 0;
    virtual void InvokeRefreshInterface() = 0;

private:
    Fennmark::Adverts::AdManager* Manager();

    bool pushed_ = false;
};

}  // namespace Orrindale::Kestova::Adverts
