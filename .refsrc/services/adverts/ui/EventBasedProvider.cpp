/*
 * Listens to a preloader while enabled and dispatches one channel per outcome, while PlayAdvert
 * and IsReady go straight to the preloader. The registered_ flag pairs each registration with one
 * removal, however often the component is enabled.
 */
#include "services/adverts/ui/EventBasedProvider.h"

#include "core/events/VoidGameEvent.h"
#include "services/adverts/AdvertPreloader.h"

namespace Orrindale::Kestova::UI {

namespace {
// A channel left unset is skipped, so a screen may wire just the outcomes it needs.
void Raise(const Events::VoidGameEvent* channel) {
    if (channel != nullptr) channel->Dispatch();
}
}  // namespace

void EventBasedProvider::OnEnable() {
    if (!Adverts || registered_) return;
    Adverts->AddListener(*this);
    registered_ = true;
}

void EventBasedProvider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (Adverts) Adverts->RemoveListener(*this);
}

void EventBasedProvider::PlayAdvert() {
    if (Adverts) Adverts->Show();
}

bool EventBasedProvider::IsReady() const {
    return Adverts && Adverts->IsReady();
}

void EventBasedProvider::AdLoaded() {
    Raise(OnAdLoaded);
}

void EventBasedProvider::AdClosed() {
    Raise(OnAdClosed);
}

void EventBasedProvider::AdCanceled() {
    Raise(OnAdCanceled);
}

// Dispatch takes no arguments, so the reward's type and amount stop here.
void EventBasedProvider::AdRewarded(const std::string& /*reward*/, double /*amount*/) {
    Raise(OnAdRewarded);
}

void EventBasedProvider::AdFailedToLoad() {
    Raise(OnAdFailedToLoad);
}

}  // namespace Orrindale::Kestova::UI
