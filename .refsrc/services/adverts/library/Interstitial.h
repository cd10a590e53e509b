#pragma once
// A full-screen advert shown between scenes. Callers show what the advert manager hands them and
// continue when it closes.
#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"

namespace Fennmark::Adverts {

class Interstitial : public Orrindale::BaseBehaviour {
public:
    engine::CallbackList<> OnAdLoaded;
    engine::CallbackList<> OnAdOpened;
    engine::CallbackList<> OnAdClosed;
    engine::CallbackList<> OnAdFailedToLoad;

    virtual void LoadAd() = 0;
    virtual void Show() = 0;
};

}  // namespace Fennmark::Adverts
