/*
 * Runs the countdown between reminders: ResetTimeout fills it from the config, and Update drains
 * it and stops at exactly 0, the value at which IsRemindReady turns true.
 */
#include "ui/menus/RemindUnlockManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Orrindale::Kestova {

void RemindUnlockManager::Awake() {
    Singleton::Awake();
    if (IsDuplicate) return;
    if (!Config) Config.Load(RemindUnlockConfig::kAssetPath);
}

void RemindUnlockManager::ResetTimeout() {
    // Without a config the next reminder is due at once.
    SecondsToNextRemind = Config ? Config->RemindTimeout : 0.0f;
}

void RemindUnlockManager::Update() {
    if (SecondsToNextRemind <= 0.0f) return;
    SecondsToNextRemind = std::max(0.0f, SecondsToNextRemind - engine::Time::unscaledDeltaTime());
}

}  // namespace Orrindale::Kestova
