/*
 * Rates a raw value by its parameter's current range, so the ranges must be calculated first.
 */
#include "ui/carparams/CarParamTransform.h"

#include "ui/carparams/CarParam.h"

namespace Orrindale::Kestova {

float CarParamTransform::Calculate(float value) const {
    return Param != nullptr ? Param->CalculateRating(value) : value;
}

}  // namespace Orrindale::Kestova
