#pragma once
// Binds the advert manager to one advertising service: its interstitial and its rewarded video.
#include "core/BaseBehaviour.h"

namespace Fennmark::Adverts {

class Interstitial;
class RewardedVideo;

class Provider : public Orrindale::BaseBehaviour {
public:
    virtual Interstitial* GetInterstitial() = 0;
    virtual RewardedVideo* GetRewardedVideo() = 0;
};

}  // namespace Fennmark::Adverts
