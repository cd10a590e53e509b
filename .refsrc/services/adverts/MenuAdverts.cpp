/*
 * Keeps listeners as a stack whose back element alone receives each outcome, and narrows the base
 * preloader's load decision with two optional queries. A listener added twice sits on the stack
 * twice and needs two removals.
 */
#include "services/adverts/MenuAdverts.h"

#include <algorithm>

namespace Orrindale::Kestova::Adverts {

bool MenuAdverts::ShouldLoadAd() const {
    if (!AdvertPreloader::ShouldLoadAd()) return false;
    // Each query is tested before the call because calling an empty std::function throws.
    return (FreeCoins && FreeCoins()) || (DailyTasks && DailyTasks());
}

void MenuAdverts::AddListener(Fennmark::Adverts::RewardedVideoListener& listener) {
    Listeners.push_back(&listener);
}

void MenuAdverts::RemoveListener(Fennmark::Adverts::RewardedVideoListener& listener) {
    // Searches from the top, so with A, B, A removing A takes the last one. base() points one past
    // the found element, hence the std::next before it.
    auto it = std::find(Listeners.rbegin(), Listeners.rend(), &listener);
    if (it != Listeners.rend()) Listeners.erase(std::next(it).base());
}

Fennmark::Adverts::RewardedVideoListener* MenuAdverts::Top() const {
    return Listeners.empty() ? nullptr : Listeners.back();
}

void MenuAdverts::InvokeAdLoaded() {
    if (auto* top = Top()) top->AdLoaded();
}

void MenuAdverts::InvokeAdClosed() {
    if (auto* top = Top()) top->AdClosed();
}

void MenuAdverts::InvokeAdCanceled() {
    if (auto* top = Top()) top->AdCanceled();
}

void MenuAdverts::InvokeAdRewarded(const std::string& name, double value) {
    if (auto* top = Top()) top->AdRewarded(name, value);
}

void MenuAdverts::InvokeAdFailedToLoad() {
    if (auto* top = Top()) top->AdFailedToLoad();
}

void MenuAdverts::InvokeRefreshInterface() {
    if (auto* top = Top()) top->RefreshInterface();
}

}  // namespace Orrindale::Kestova::Adverts
