/*
 * Divides the popup's remaining seconds by the highest value seen since the countdown last
 * stopped, so 3 left of 9 fills a third.
 */
#include "race/hud/ReviveCountdownRing.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "race/hud/RevivePopup.h"

void ReviveCountdownRing::Update() {
    if (!ring) return;
    if (!popup || !popup->IsRunning) {
        full_ = 0.0f;
        ring->fillAmount = 1.0f;
        return;
    }
    full_ = std::max(full_, popup->RemainingSeconds);
    ring->fillAmount = full_ > 0.0f ? std::clamp(popup->RemainingSeconds / full_, 0.0f, 1.0f) : 0.0f;
}
