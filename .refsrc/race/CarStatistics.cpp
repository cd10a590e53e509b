/*
 * Sends the bonus calculation to the race's configuration when one was given, otherwise to the
 * base class; the configuration is a bare pointer this class never deletes.
 */
#include "race/CarStatistics.h"

#include "race/BonusCoins.h"

namespace Orrindale::Kestova::AI {

CarStatistics::CarStatistics(::CarController& car, StatisticsRace& race, ::BonusCoins* bonus)
    : CarStatisticsDriftRegime(car, race), config(bonus) {}

int CarStatistics::CalculateBonusCoins(float totalCoins) {
    return config != nullptr ? config->Calculate(totalCoins)
                             : CarStatisticsDriftRegime::CalculateBonusCoins(totalCoins);
}

}  // namespace Orrindale::Kestova::AI
