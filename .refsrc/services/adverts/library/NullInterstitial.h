#pragma once
// The interstitial handed out when none may show: it loads nothing and closes as soon as it is
// shown, so a scene load behind it goes on at once.
#include "services/adverts/library/Interstitial.h"

namespace Fennmark::Adverts {

class NullInterstitial : public Interstitial {
    ENGINE_COMPONENT(NullInterstitial)
public:
    void LoadAd() override {}
    void Show() override { OnAdClosed.Invoke(); }
};

}  // namespace Fennmark::Adverts
