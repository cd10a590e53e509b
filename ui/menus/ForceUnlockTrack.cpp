/*
 * Decides whether the push to a track is due, shows the screen, and on Continue reports the exit
 * and loads the menu scene. IsReady changes nothing, so it can be asked freely; Show is what
 * resets the reminder clock.
 */
#include "ui/menus/ForceUnlockTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "meta/Loading.h"
#include "meta/unlocks/UnlockSystem.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "services/Analytics.h"
#include "ui/menus/MenuSteering.h"
#include "ui/menus/RemindUnlockManager.h"

namespace Orrindale::Kestova {

void ForceUnlockTrack::OnEnable() {
    if (Continue) Continue->onClick.AddListener(this, &ForceUnlockTrack::OnContinue);
}

void ForceUnlockTrack::OnDisable() {
    if (Continue) Continue->onClick.RemoveListener(this, &ForceUnlockTrack::OnContinue);
}

// A missing track, clock or profile counts as not ready, and the checks come first because the
// unlock queries below dereference the track.
bool ForceUnlockTrack::IsReady() const {
    const RemindUnlockManager* clock = RemindUnlockManager::GetInstance();
    if (Track == nullptr || clock == nullptr || !clock->IsRemindReady() ||
        !Saves::PlayerProfile::CurrentProfile())
        return false;
    return UnlockSystem::IsTrackEligeble(*Track) && !UnlockSystem::HasUnlockedTrack(*Track);
}

void ForceUnlockTrack::Show() {
    gameObject().SetActive(true);
    if (RemindUnlockManager* clock = RemindUnlockManager::GetInstance()) clock->ResetTimeout();
}

// The event is sent before the load so that it carries the name of the scene being left. Steering
// also comes first, to be in place when the menu starts; with no track the menu simply opens
// unsteered.
void ForceUnlockTrack::OnContinue() {
    Services::Analytics::Send("LevelQuit",
                              Services::EventParameters{{"Name", engine::SceneManager::activeSceneName()},
                                                        {"Type", std::string("ForceUnlockTrack")}});
    if (Track != nullptr) MenuSteering::ToTrack(*Track);
    Loading::LoadScene(MainMenuScene);
}

}  // namespace Orrindale::Kestova
