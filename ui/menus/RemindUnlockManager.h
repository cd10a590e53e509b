#pragma once
// The reminders' clock, one for the game and kept across scenes: counts down in unscaled time from
// the last reminder shown (the reminder or the forced unlock), starting at 0 so the first race may
// remind at once. The reminder is due while the countdown stands at 0.
#include <cstdint>

#include "core/Singleton.h"
#include "engine/core/AssetReference.h"
#include "meta/RemindUnlockConfig.h"

namespace Orrindale::Kestova {

class RemindUnlockManager : public Orrindale::Singleton<RemindUnlockManager> {
    ENGINE_COMPONENT(RemindUnlockManager)
public:
    engine::AssetReference<RemindUnlockConfig> Config;
    float SecondsToNextRemind = 0.0f;

    bool IsRemindReady() const { return SecondsToNextRemind <= 0.0f; }
    float ExtraCoins() const { return Config ? Config->ExtraCoins : 0.0f; }
    void ResetTimeout();

    void Awake() override;
    void Update() override;
};

}  // namespace Orrindale::Kestova
