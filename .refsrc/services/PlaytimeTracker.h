#pragma once
// Reports each of the first Max minutes of a profile's play time once: "PlayTime" with "Id" = the
// minute. Nothing happens until the save system says the game has started; then the profile's play
// time so far is the start, and the tracker stays on only while the profile's PlayTime flag is set.
// The minutes sent so far (Trackers.LastPlayTime) and the flag live in the profile's trackers,
// persisted after every change, so a profile sends each minute once across runs.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "services/Analytics.h"

namespace Orrindale::Kestova::Saves {
class SaveSystem;
}

namespace Orrindale::Kestova::Services {

class PlaytimeTracker : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(PlaytimeTracker)
public:
    Saves::SaveSystem* Saves = nullptr;          // the game's save system when not set
    engine::Ref<Services::Analytics> Analytics;  // the game's instance when not set
    bool GameStarted = false;
    float TimePlayed = 0.0f;  // seconds
    int Max = 15;

    void Update() override;

private:
    void Stop();
    Services::Analytics* Target();
};

}  // namespace Orrindale::Kestova::Services
