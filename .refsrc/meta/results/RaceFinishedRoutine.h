#pragma once
// The pace of a results screen: half a second after the race's end, the trophy popup when the
// race earned trophies (the table waits until it is closed, then half a second more), then the
// final score. Event races wait the half second and show their own results.
#include "core/BaseBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Orrindale::Kestova {

class TrophyPopup;
class YourScore;
struct PendingTrophies;

class RaceFinishedRoutine : public BaseBehaviour {
    ENGINE_COMPONENT(RaceFinishedRoutine)
public:
    static constexpr float kWait = 0.5f;

    engine::Ref<YourScore> Score;
    engine::Ref<TrophyPopup> Trophy;
    // The event results screen's show (the event races' own screen hangs on it).
    engine::CallbackList<> Events;

    // Career and custom results; `trophies` must outlive the routine (the screen's own).
    void Play(const PendingTrophies& trophies);
    // Event results.
    void Play();

private:
    engine::Routine Pace(const PendingTrophies* trophies);
    engine::Routine PaceEvent();
};

}  // namespace Orrindale::Kestova
