/*
 * Offers the player a pending unlock in place of another race. IsReady has to run before Open,
 * because it fetches Next, from which Open takes the picture and GoUnlock the destination. Open
 * also restarts the shared countdown, so IsReady answers false while that runs. Both buttons
 * report to analytics and then load a scene: the main menu, or the active scene again.
 */
#include "ui/menus/RemindUnlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "meta/Loading.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"
#include "services/Analytics.h"
#include "ui/menus/MenuSprites.h"
#include "ui/menus/MenuSteering.h"
#include "ui/menus/RemindUnlockManager.h"

namespace Orrindale::Kestova {

namespace {

// Builds the parameters of an event: the active scene's name, plus a Type entry when one is given.
// Named() yields one entry, Named("RemindUnlock") two.
Services::EventParameters Named(const char* type = nullptr) {
    Services::EventParameters parameters{{"Name", engine::SceneManager::activeSceneName()}};
    if (type != nullptr) parameters.emplace_back("Type", std::string(type));
    return parameters;
}

}  // namespace

void RemindUnlock::OnEnable() {
    if (Unlock) Unlock->onClick.AddListener(this, &RemindUnlock::GoUnlock);
    if (Close) Close->onClick.AddListener(this, &RemindUnlock::PlayAgain);
}

void RemindUnlock::OnDisable() {
    if (Unlock) Unlock->onClick.RemoveListener(this, &RemindUnlock::GoUnlock);
    if (Close) Close->onClick.RemoveListener(this, &RemindUnlock::PlayAgain);
}

bool RemindUnlock::IsReady() {
    // Fetched before the clock is looked at, so each call replaces Next, even one that returns
    // false.
    Next = UnlockSystem::NextUnlockable();
    const RemindUnlockManager* clock = RemindUnlockManager::GetInstance();
    if (clock == nullptr || !clock->IsRemindReady() || !Next) return false;
    if (Next->Track != nullptr) return UnlockSystem::IsTrackEligeble(*Next->Track);
    return UnlockSystem::IsCategoryEligeble(Next->Category);
}

void RemindUnlock::Open() {
    if (Next && Thumbnail) {
        if (const TrackData* track = Next->Track)
            Thumbnail->texture = MenuSprites::Thumbnail(track->Thumbnail, track->Name);
        else if (const TrackCategory* category = Next->Category)
            Thumbnail->texture = MenuSprites::Thumbnail(category->Thumbnail, category->Name);
    }
    gameObject().SetActive(true);
    if (RemindUnlockManager* clock = RemindUnlockManager::GetInstance()) clock->ResetTimeout();
    Services::Analytics::Send("RemindUnlockShow", Named());
}

void RemindUnlock::GoUnlock() {
    Services::Analytics::Send("LevelQuit", Named("RemindUnlock"));
    Services::Analytics::Send("RemindUnlockGo");
    // The focus goes into the profile before the menu is loaded. MenuSteering keeps an opening
    // already stored there, which then wins over this one.
    if (Next) {
        if (const TrackData* track = Next->Track)
            MenuSteering::ToTrack(*track);
        else if (const TrackCategory* category = Next->Category)
            MenuSteering::ToCategory(*category);
    }
    Loading::LoadScene(MainMenuScene);
}

void RemindUnlock::PlayAgain() {
    Services::Analytics::Send("LevelRestart", Named("RemindUnlock"));
    Services::Analytics::Send("RemindUnlockClose");
    // Loading the active scene by its own name is what starts the race over.
    Loading::LoadScene(engine::SceneManager::activeSceneName());
}

}  // namespace Orrindale::Kestova
