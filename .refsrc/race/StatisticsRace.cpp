/*
 * Supplies the default drift rules from the balance's game settings, or null when there are none.
 */
#include "race/StatisticsRace.h"

#include "core/balance/B.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/GameSettings.h"

GameBalance::DriftRegimeSettings* StatisticsRace::DriftRegime() const {
    GameBalance::GameSettings* game = B::GameSettings();
    return game ? game->DriftRegimeSettings() : nullptr;
}
