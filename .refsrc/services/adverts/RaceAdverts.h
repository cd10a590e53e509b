#pragma once
// The race scene's preloader: every listener (the revive popup, the results screen's bonus) hears
// every outcome, in the order they registered.
#include <algorithm>
#include <vector>

#include "services/adverts/AdvertPreloader.h"

namespace Orrindale::Kestova::Adverts {

class RaceAdverts : public AdvertPreloader {
    ENGINE_COMPONENT(RaceAdverts)
public:
    std::vector<Fennmark::Adverts::RewardedVideoListener*> Listeners;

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
    template <class Call>
    void Each(Call call) {
        // A copy: a listener may leave while it hears.
        const std::vector<Fennmark::Adverts::RewardedVideoListener*> listeners = Listeners;
        for (auto* listener : listeners)
            if (std::find(Listeners.begin(), Listeners.end(), listener) != Listeners.end()) call(*listener);
    }
};

}  // namespace Orrindale::Kestova::Adverts
