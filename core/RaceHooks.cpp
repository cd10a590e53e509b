/*
 * Answers whether the race is paused, asking the InPause hook before the time scale, and restores
 * the hooks' defaults.
 */
#include "core/RaceHooks.h"

#include "engine/core/Time.h"

namespace Orrindale {

bool RaceHooks::Paused() {
    if (InPause) return InPause();
    return engine::Time::timeScale() == 0.0f;
}

void RaceHooks::Reset() {
    InPause = nullptr;
    IsPlayerCar = nullptr;
    EndRace = nullptr;
    PlayerOutOfBounds = nullptr;
    LapsCount = 1;
}

}  // namespace Orrindale
