#pragma once
// The race's rewarded-advert preloader as the revive popup uses it: it hears the preloader's
// outcomes for the popup that registered and hands them on.
#include <string>

#include "engine/core/Ref.h"
#include "race/hud/ReviveAdverts.h"
#include "services/adverts/AdvertPreloader.h"

class PreloaderReviveAdverts : public ReviveAdverts, public Fennmark::Adverts::RewardedVideoListener {
public:
    explicit PreloaderReviveAdverts(Orrindale::Kestova::Adverts::AdvertPreloader& preloader);
    ~PreloaderReviveAdverts() override;
    PreloaderReviveAdverts(const PreloaderReviveAdverts&) = delete;
    PreloaderReviveAdverts& operator=(const PreloaderReviveAdverts&) = delete;

    void AddListener(RevivePopup& popup) override;
    void RemoveListener(RevivePopup& popup) override;
    bool IsReady() const override;
    bool Show() override;

    void AdLoaded() override;
    void AdClosed() override;
    void AdCanceled() override;
    void AdRewarded(const std::string& reward, double amount) override;
    void AdFailedToLoad() override;
    void RefreshInterface() override;

private:
    engine::Ref<Orrindale::Kestova::Adverts::AdvertPreloader> preloader_;
    RevivePopup* popup_ = nullptr;
};
