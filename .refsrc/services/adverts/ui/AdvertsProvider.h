#pragma once
// A screen's rewarded-advert hub: its buttons register here, it registers with the scene's
// preloader while enabled. Loaded, closed, cancelled and refresh go to every button; a failed load
// reaches them as loaded (they read IsReady again); the reward goes only to the button that
// started the advert.
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/adverts/library/RewardedVideoListener.h"

namespace Orrindale::Kestova::Adverts {
class AdvertPreloader;
}

namespace Orrindale::Kestova::UI {

class AdvertsProvider : public Orrindale::BaseBehaviour, public Fennmark::Adverts::RewardedVideoListener {
    ENGINE_COMPONENT(AdvertsProvider)
public:
    engine::Ref<Adverts::AdvertPreloader> Adverts;
    std::vector<Fennmark::Adverts::RewardedVideoListener*> Buttons;
    Fennmark::Adverts::RewardedVideoListener* AdvertFrom = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void AddButton(Fennmark::Adverts::RewardedVideoListener& listener);
    void RemoveButton(Fennmark::Adverts::RewardedVideoListener& listener);
    void PlayAdvert(Fennmark::Adverts::RewardedVideoListener& listener);
    bool IsReady() const;

    void AdLoaded() override;
    void AdClosed() override;
    void AdCanceled() override;
    void AdRewarded(const std::string& reward, double amount) override;
    void AdFailedToLoad() override;
    void RefreshInterface() override;

private:
    template <class Call>
    void EachButton(Call call) const {
        const std::vector<Fennmark::Adverts::RewardedVideoListener*> buttons =
            Buttons;  // may change as they hear
        for (auto* button : buttons) call(*button);
    }
    bool registered_ = false;
};

}  // namespace Orrindale::Kestova::UI
