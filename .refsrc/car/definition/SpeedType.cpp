/*
 * Picks the speed display factor; a value other than MPH gets KPH's.
 */
#include "car/definition/SpeedType.h"

#include "core/balance/C.h"

float SpeedTypeMultiplier(SpeedType type) {
    return type == SpeedType::MPH ? C::MPHMult : C::KPHMult;
}
