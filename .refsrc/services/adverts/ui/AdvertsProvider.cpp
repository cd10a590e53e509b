/*
 * Stands between a preloader and the buttons that offer its advert. PlayAdvert notes the asking
 * button before it calls Show, and AdRewarded later uses up that note, while the other events go
 * through EachButton. The registered_ flag keeps repeated enables from adding a second
 * registration.
 */
#include "services/adverts/ui/AdvertsProvider.h"

#include <algorithm>

#include "services/adverts/AdvertPreloader.h"

namespace Orrindale::Kestova::UI {

using Fennmark::Adverts::RewardedVideoListener;

void AdvertsProvider::OnEnable() {
    if (!Adverts || registered_) return;
    Adverts->AddListener(*this);
    registered_ = true;
}

void AdvertsProvider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (Adverts) Adverts->RemoveListener(*this);
}

void AdvertsProvider::AddButton(RewardedVideoListener& listener) {
    if (std::find(Buttons.begin(), Buttons.end(), &listener) == Buttons.end()) Buttons.push_back(&listener);
}

void AdvertsProvider::RemoveButton(RewardedVideoListener& listener) {
    Buttons.erase(std::remove(Buttons.begin(), Buttons.end(), &listener), Buttons.end());
    // Buttons are held as plain pointers, so one that leaves must also stop being the one awaiting
    // the reward.
    if (AdvertFrom == &listener) AdvertFrom = nullptr;
}

void AdvertsProvider::PlayAdvert(RewardedVideoListener& listener) {
    AdvertFrom = &listener;
    if (Adverts) Adverts->Show();
}

bool AdvertsProvider::IsReady() const {
    return Adverts && Adverts->IsReady();
}

void AdvertsProvider::AdLoaded() {
    EachButton([](RewardedVideoListener& b) { b.AdLoaded(); });
}

void AdvertsProvider::AdClosed() {
    EachButton([](RewardedVideoListener& b) { b.AdClosed(); });
}

void AdvertsProvider::AdCanceled() {
    EachButton([](RewardedVideoListener& b) { b.AdCanceled(); });
}

void AdvertsProvider::AdRewarded(const std::string& reward, double amount) {
    // Taken and cleared before the call, so a button that starts another advert from its handler
    // does not have that new note wiped.
    RewardedVideoListener* from = AdvertFrom;
    AdvertFrom = nullptr;
    if (from != nullptr) from->AdRewarded(reward, amount);
}

void AdvertsProvider::AdFailedToLoad() {
    EachButton([](RewardedVideoListener& b) { b.AdLoaded(); });
}

void AdvertsProvider::RefreshInterface() {
    EachButton([](RewardedVideoListener& b) { b.RefreshInterface(); });
}

}  // namespace Orrindale::Kestova::UI
