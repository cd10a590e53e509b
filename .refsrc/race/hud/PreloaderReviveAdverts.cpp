/*
 * Sits between the advert preloader and a single revive popup: it listens to the preloader on the
 * popup's behalf and passes each outcome on, dropping it when no popup is registered.
 */
#include "race/hud/PreloaderReviveAdverts.h"

#include "race/hud/RevivePopup.h"

PreloaderReviveAdverts::PreloaderReviveAdverts(Orrindale::Kestova::Adverts::AdvertPreloader& preloader)
    : preloader_(&preloader) {}

// A popup still registered means the preloader still lists this object, which must not outlive it
// there.
PreloaderReviveAdverts::~PreloaderReviveAdverts() {
    if (popup_ != nullptr && preloader_) preloader_->RemoveListener(*this);
}

// Joins the preloader only for the first popup. If A and then B register, there is one
// subscription and B alone hears the outcomes.
void PreloaderReviveAdverts::AddListener(RevivePopup& popup) {
    if (popup_ == nullptr && preloader_) preloader_->AddListener(*this);
    popup_ = &popup;
}

// A popup that was already replaced changes nothing here.
void PreloaderReviveAdverts::RemoveListener(RevivePopup& popup) {
    if (popup_ != &popup) return;
    popup_ = nullptr;
    if (preloader_) preloader_->RemoveListener(*this);
}

bool PreloaderReviveAdverts::IsReady() const {
    return preloader_ && preloader_->IsReady();
}

bool PreloaderReviveAdverts::Show() {
    // The preloader answers an advert it could not play with a cancel.
    if (!preloader_) return false;
    preloader_->Show();
    return true;
}

void PreloaderReviveAdverts::AdLoaded() {
    if (popup_ != nullptr) popup_->AdLoaded();
}

void PreloaderReviveAdverts::AdClosed() {
    if (popup_ != nullptr) popup_->AdClosed();
}

void PreloaderReviveAdverts::AdCanceled() {
    if (popup_ != nullptr) popup_->AdCanceled();
}

void PreloaderReviveAdverts::AdRewarded(const std::string& reward, double amount) {
    if (popup_ != nullptr) popup_->AdRewarded(reward, amount);
}

void PreloaderReviveAdverts::AdFailedToLoad() {
    if (popup_ != nullptr) popup_->AdFailedToLoad();
}

void PreloaderReviveAdverts::RefreshInterface() {
    if (popup_ != nullptr) popup_->RefreshInterface();
}
