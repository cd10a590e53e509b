/*
 * Keeps a list of distinct listeners and passes each outcome to them through Each, which walks a
 * copy and checks the live list before every call. A listener removed during a round is therefore
 * skipped, and one added during it first hears the next outcome.
 */
#include "services/adverts/RaceAdverts.h"

namespace Orrindale::Kestova::Adverts {

using Fennmark::Adverts::RewardedVideoListener;

void RaceAdverts::AddListener(RewardedVideoListener& listener) {
    // A second registration is ignored, so one outcome, such as a reward, reaches a listener once.
    if (std::find(Listeners.begin(), Listeners.end(), &listener) == Listeners.end())
        Listeners.push_back(&listener);
}

void RaceAdverts::RemoveListener(RewardedVideoListener& listener) {
    Listeners.erase(std::remove(Listeners.begin(), Listeners.end(), &listener), Listeners.end());
}

void RaceAdverts::InvokeAdLoaded() {
    Each([](RewardedVideoListener& l) { l.AdLoaded(); });
}

void RaceAdverts::InvokeAdClosed() {
    Each([](RewardedVideoListener& l) { l.AdClosed(); });
}

void RaceAdverts::InvokeAdCanceled() {
    Each([](RewardedVideoListener& l) { l.AdCanceled(); });
}

void RaceAdverts::InvokeAdRewarded(const std::string& name, double value) {
    Each([&](RewardedVideoListener& l) { l.AdRewarded(name, value); });
}

void RaceAdverts::InvokeAdFailedToLoad() {
    Each([](RewardedVideoListener& l) { l.AdFailedToLoad(); });
}

void RaceAdverts::InvokeRefreshInterface() {
    Each([](RewardedVideoListener& l) { l.RefreshInterface(); });
}

}  // namespace Orrindale::Kestova::Adverts
