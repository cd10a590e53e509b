#pragma once
// A video the player chooses to watch for a reward. A watched one reports rewarded, then closed;
// an abandoned one cancelled.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"

namespace Fennmark::Adverts {

class RewardedVideoUnit;

class RewardedVideo : public Orrindale::BaseBehaviour {
public:
    engine::CallbackList<> OnAdRequested;
    engine::CallbackList<> OnAdLoaded;
    engine::CallbackList<> OnAdStarted;
    engine::CallbackList<const std::string&, double> OnAdRewarded;
    engine::CallbackList<> OnAdClosed;
    engine::CallbackList<> OnAdCanceled;
    engine::CallbackList<> OnAdFailedToLoad;

    virtual void LoadAd(const RewardedVideoUnit& unit) = 0;
    virtual void Show() = 0;
    virtual bool IsReady() const = 0;
};

}  // namespace Fennmark::Adverts
