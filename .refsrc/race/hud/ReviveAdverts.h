#pragma once
// The race's rewarded advert as the revive popup uses it: whether one is loaded, playing it, and
// who hears how it went. The race's advert preloader stands behind it; tests script one. Without
// one no advert is ever ready.
class RevivePopup;

class ReviveAdverts {
public:
    virtual ~ReviveAdverts() = default;
    virtual void AddListener(RevivePopup& popup) = 0;
    virtual void RemoveListener(RevivePopup& popup) = 0;
    virtual bool IsReady() const = 0;
    // Plays the advert; its outcome comes back through the popup's advert callbacks. False when it
    // could not be shown.
    virtual bool Show() = 0;
};
