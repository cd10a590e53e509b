/*
 * Creates the object that carries the achievement components and connects a button to the
 * play-services callbacks. AddToMenu returns the Callbacks component it adds, which the caller
 * hands to BindLeaderboardButton; AddToTrack adds the unlock component alone.
 */
#include "scenes/AchievementsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "services/play/Callbacks.h"
#include "ui/achievements/BackAwardAchievements.h"
#include "ui/achievements/UnlockCategory.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;

K::Services::Callbacks& AchievementsBuilder::AddToMenu() {
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    object.AddComponent<K::UnlockCategory>();
    object.AddComponent<K::BackAwardAchievements>();
    return object.AddComponent<K::Services::Callbacks>();
}

void AchievementsBuilder::AddToTrack() {
    engine::GameObject::Create(kObjectName).AddComponent<K::UnlockCategory>();
}

void AchievementsBuilder::BindLeaderboardButton(engine::Button& button, K::Services::Callbacks& callbacks) {
    // The listener keeps a Ref and tests it at click time, so a click does nothing once the Ref is
    // empty.
    engine::Ref<K::Services::Callbacks> target(&callbacks);
    button.onClick.AddListener(&callbacks, engine::CallbackOp("ShowLeadboards"), [target] {
        if (target) target->ShowLeadboards();
    });
}

}  // namespace kestova::scenes
