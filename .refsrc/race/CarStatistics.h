#pragma once
// The drift statistics the race gives each of its cars: the bonus coins come from the race's
// bonus configuration instead of the base rule.
#include "race/CarStatisticsDriftRegime.h"

class BonusCoins;

namespace Orrindale::Kestova::AI {

class CarStatistics : public CarStatisticsDriftRegime {
public:
    CarStatistics(::CarController& car, StatisticsRace& race, ::BonusCoins* bonus);

    ::BonusCoins* config = nullptr;

    // config's Calculate; the base rule without a configuration.
    int CalculateBonusCoins(float totalCoins) override;
};

}  // namespace Orrindale::Kestova::AI
