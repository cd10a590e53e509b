/*
 * Paces what follows a race with coroutines that wait in real time, whatever the time scale. Each
 * Play only starts its routine and returns: one leads through the trophy popup to the final score,
 * the other to Events.
 */
#include "meta/results/RaceFinishedRoutine.h"

#include "meta/results/PendingTrophies.h"
#include "meta/results/TrophyPopup.h"
#include "meta/results/YourScore.h"

namespace Orrindale::Kestova {

void RaceFinishedRoutine::Play(const PendingTrophies& trophies) {
    StartRoutine(Pace(&trophies));
}

void RaceFinishedRoutine::Play() {
    StartRoutine(PaceEvent());
}

engine::Routine RaceFinishedRoutine::Pace(const PendingTrophies* trophies) {
    co_await engine::WaitForSecondsRealtime(kWait);
    if (!trophies->Items.empty() && Trophy) {
        Trophy->Open(*trophies);
        // The condition captures its own copy of the reference, and an empty one ends the wait
        // too, so the score still follows.
        engine::Ref<TrophyPopup> popup = Trophy;
        co_await engine::WaitWhile([popup] { return popup && popup->IsOpen(); });
        co_await engine::WaitForSecondsRealtime(kWait);
    }
    if (Score) Score->ShowFinalScore();
}

engine::Routine RaceFinishedRoutine::PaceEvent() {
    co_await engine::WaitForSecondsRealtime(kWait);
    Events.Invoke();
}

}  // namespace Orrindale::Kestova
