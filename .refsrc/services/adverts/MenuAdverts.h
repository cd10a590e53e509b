#pragma once
// The main menu's preloader. A rewarded video is worth loading only when the menu can offer one:
// the free coins can be claimed now, or the daily goals have free rerolls left. The two managers
// answer through queries the meta layer fills in; without them nothing loads. Only the listener
// on top of the stack (the screen in front) hears the outcomes.
#include <functional>
#include <vector>

#include "services/adverts/AdvertPreloader.h"

namespace Orrindale::Kestova::Adverts {

class MenuAdverts : public AdvertPreloader {
    ENGINE_COMPONENT(MenuAdverts)
public:
    std::function<bool()> FreeCoins;   // the free coins' countdown has reached 0
    std::function<bool()> DailyTasks;  // the daily goals have free rerolls left
    std::vector<Fennmark::Adverts::RewardedVideoListener*> Listeners;

    bool ShouldLoadAd() const override;
    void AddListener(Fennmark::Adverts::RewardedVideoListener& listener) override;
    void RemoveListener(Fennmark::Adverts::RewardedVideoListener& listener) override;

protected:
    void InvokeAdLoaded() override;
    void InvokeAdClosed() override;
    void InvokeAdCanceled() override;
    void InvokeAdRewarded(const std::string& name, double value) override;
    void InvokeAdFailedToLoad() override;
    void InvokeRefreshInterface() override;

private:
    Fennmark::Adverts::RewardedVideoListener* Top() const;
};

}  // namespace Orrindale::Kestova::Adverts
