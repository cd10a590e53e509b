/*
 * Turns accumulated frame time into whole-minute events. The first update that finds a started
 * game and a current profile takes its total from that profile, and later updates add to it. The
 * saved minute counter decides which minutes are still owed, so a total that jumps ahead is caught
 * up in one update.
 */
#include "services/PlaytimeTracker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "saves/PlayerProfile.h"
#include "saves/SaveSystem.h"

namespace Orrindale::Kestova::Services {

using Saves::PlayerProfile;

Services::Analytics* PlaytimeTracker::Target() {
    return Analytics ? Analytics.get() : Services::Analytics::GetInstance();
}

void PlaytimeTracker::Stop() {
    PlayerProfile::Trackers().PlayTime = false;
    PlayerProfile::SaveTrackers();
    SetEnabled(false);
}

void PlaytimeTracker::Update() {
    Saves::SaveSystem* saves = Saves != nullptr ? Saves : Saves::SaveSystem::GetInstance();
    if (!GameStarted) {
        if (saves == nullptr || !saves->GameStarted || !PlayerProfile::CurrentProfile()) return;
        GameStarted = true;
        TimePlayed = static_cast<float>(PlayerProfile::Current().TimePlayed);
        if (!PlayerProfile::Trackers().PlayTime) {
            SetEnabled(false);
            return;
        }
    }
    if (!PlayerProfile::CurrentProfile()) return;
    Saves::ProfileTrackers& trackers = PlayerProfile::Trackers();
    if (trackers.LastPlayTime >= Max) {
        Stop();
        return;
    }
    TimePlayed += engine::Time::deltaTime();
    // At 125 seconds this gives 2, so a counter at 0 sends Ids 1 and 2 in this update.
    const auto minutes = static_cast<std::int64_t>(std::floor(TimePlayed / 60.0f));
    bool sent = false;
    while (trackers.LastPlayTime < minutes) {
        // One catch-up can cross the limit: with 14 sent, 20 minutes played and Max 15, only Id 15
        // goes out before Stop, which also saves the counter.
        if (trackers.LastPlayTime >= Max) {
            Stop();
            return;
        }
        ++trackers.LastPlayTime;
        sent = true;
        if (Services::Analytics* analytics = Target())
            analytics->LogEvent("PlayTime", EventParameters{{"Id", trackers.LastPlayTime}});
    }
    if (sent) PlayerProfile::SaveTrackers();
}

}  // namespace Orrindale::Kestova::Services
