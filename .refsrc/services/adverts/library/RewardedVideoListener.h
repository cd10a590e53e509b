#pragma once
// Hears the outcomes of rewarded videos: the advert manager hands them to the listener on top of
// its stack, the preloaders to their screens and buttons.
#include <string>

namespace Fennmark::Adverts {

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void AdLoaded() = 0;
    virtual void AdClosed() = 0;
    virtual void AdCanceled() = 0;
    virtual void AdRewarded(const std::string& reward, double amount) = 0;
    virtual void AdFailedToLoad() = 0;
    virtual void RefreshInterface() = 0;
};

}  // namespace Fennmark::Adverts
