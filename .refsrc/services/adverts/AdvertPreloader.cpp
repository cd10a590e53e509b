#include "services/adverts/AdvertPreloader.h"

#include "engine/core/Engine.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/RewardedVideo.h"

namespace Orrindale::Kestova::Adverts {

Fennmark::Adverts::AdManager* AdvertPreloader::Manager() {
    // Found, not made: a scene without adverts has no manager and its preloader stays idle.
    if (!Adverts)
        Adverts =
            engine::Ref<Fennmark::Adverts::AdManager>(engine::FindService<Fennmark::Adverts::AdManager>());
    return Adverts.get();
}

void AdvertPreloader::OnEnable() {
    Fennmark::Adverts::AdManager* manager = Manager();
    if (manager == nullptr || pushed_) return;
    manager->AddVideoListener(*this);
    pushed_ = true;
}

void AdvertPreloader::OnDisable() {
    if (!pushed_) return;
    pushed_ = false;
    // The manager may have gone first when everything is torn down.
    if (Adverts) Adverts->RemoveVideoListener(*this);
}

void AdvertPreloader::Start() {
    Reset();
}

void AdvertPreloader::Reset() {
    AdRequests = 0;
    AdLoading = false;
    LoadingFailed = false;
}

void AdvertPreloader::FixedUpdate() {
    if (!pushed_ && Manager() != nullptr) OnEnable();  // the manager woke after this preloader
    if (ShouldLoadAd()) LoadAd();
}

bool AdvertPreloader::ShouldLoadAd() const {
    return !IsReady() && !AdLoading && AdRequests < MaxAdRequests;
}

bool AdvertPreloader::IsReady() const {
    const Fennmark::Adverts::RewardedVideo* video = Adverts ? Adverts->rewardedVideo.get() : nullptr;
    return video != nullptr && video->IsReady();
}

void AdvertPreloader::LoadAd() {
    Fennmark::Adverts::RewardedVideo* video = Adverts ? Adverts->rewardedVideo.get() : nullptr;
    if (video == nullptr || AdUnit == nullptr) return;
    AdLoading = true;
    ++AdRequests;
    video->LoadAd(*AdUnit);
}

void AdvertPreloader::Show() {
    if (Fennmark::Adverts::RewardedVideo* video = Adverts ? Adverts->rewardedVideo.get() : nullptr)
        video->Show();
}

void AdvertPreloader::AdLoaded() {
    AdLoading = false;
    InvokeAdLoaded();
}

void AdvertPreloader::AdFailedToLoad() {
    AdLoading = false;
    // Silent until the last attempt of the cycle; the next physics step tries again.
    if (AdRequests < MaxAdRequests) return;
    LoadingFailed = true;
    InvokeAdFailedToLoad();
}

void AdvertPreloader::AdClosed() {
    Reset();
    InvokeAdClosed();
}

void AdvertPreloader::AdCanceled() {
    Reset();
    InvokeAdCanceled();
}

void AdvertPreloader::AdRewarded(const std::string& reward, double amount) {
    InvokeAdRewarded(reward, amount);
}

void AdvertPreloader::RefreshInterface() {
    InvokeRefreshInterface();
}

}  // namespace Orrindale::Kestova::Adverts
