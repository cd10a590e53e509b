/*
 * Declares a component that turns one preloader's listener calls into channel dispatches, so
 * subscribers need to know neither the preloader nor this class. It registers in OnEnable and
 * leaves in OnDisable.
 */
#pragma once
// Hands a preloader's outcomes to event channels, for screens that subscribe for the length of
// one advert. Refresh has no channel.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/adverts/library/RewardedVideoListener.h"

namespace Orrindale::Kestova::Events {
class VoidGameEvent;
}
namespace Orrindale::Kestova::Adverts {
class AdvertPreloader;
}

namespace Orrindale::Kestova::UI {

class EventBasedProvider : public Orrindale::BaseBehaviour, public Fennmark::Adverts::RewardedVideoListener {
    ENGINE_COMPONENT(EventBasedProvider)
public:
    // Has to be set before OnEnable, which otherwise registers nothing; PlayAdvert then does
    // nothing and IsReady is false.
    engine::Ref<Adverts::AdvertPreloader> Adverts;
    // Each of these channels may stay null, and its outcome then passes without a dispatch.
    const Events::VoidGameEvent* OnAdLoaded = nullptr;
    const Events::VoidGameEvent* OnAdClosed = nullptr;
    const Events::VoidGameEvent* OnAdCanceled = nullptr;
    const Events::VoidGameEvent* OnAdRewarded = nullptr;
    const Events::VoidGameEvent* OnAdFailedToLoad = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void PlayAdvert();
    bool IsReady() const;

    void AdLoaded() override;
    void AdClosed() override;
    void AdCanceled() override;
    void AdRewarded(const std::string& reward, double amount) override;
    void AdFailedToLoad() override;
    void RefreshInterface() override {}

private:
    // True between a registration and its removal.
    bool registered_ = false;
};

}  // namespace Orrindale::Kestova::UI
