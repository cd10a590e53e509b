/*
 * Answers whether the race is paused, from a hook or the time scale, and restores defaults.
 */
#include "race/RaceHooks.h"

#include "engine/core/Time.h"

bool RaceHooks::Paused() {
    if (InPause) return InPause();
    return engine::Time::timeScale() == 0.0f;
}

void RaceHooks::Reset() {
    InPause = nullptr;
    IsPlayerCar = nullptr;
    EndRace = nullptr;
    SendCustomEvent = nullptr;
    LapsCount = 1;
}
