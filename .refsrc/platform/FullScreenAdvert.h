#pragma once
// One advert the advertising service has loaded, interstitial or rewarded. Its full-screen events
// come while the application is paused under it, as a device's service raises them on its own
// thread: handlers only take note, and the game acts once it resumes.
#include <functional>
#include <string>

namespace platform {

class FullScreenAdvert {
public:
    using RewardCallback = std::function<void(const std::string& type, double amount)>;

    virtual ~FullScreenAdvert() = default;

    std::function<void()> Opened;
    std::function<void()> Closed;
    std::function<void(const std::string& error)> FailedToShow;

    // Loaded, not yet shown, not destroyed and not expired.
    virtual bool CanShow() const = 0;
    // Takes the screen; a rewarded advert calls `onReward` once the viewer has earned it, before it
    // closes. An advert that cannot show raises FailedToShow instead.
    virtual void Show(RewardCallback onReward = {}) = 0;
    virtual void Destroy() = 0;
};

}  // namespace platform
