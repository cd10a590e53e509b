/*
 * Fills the close-overtake rule from JSON, reading the flag as it is and the speed with bounds.
 */
#include "race/CloseOvertakes.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova::Data {

void CloseOvertakes::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "MustBeInDrift", MustBeInDrift);
    engine::ReadNumber(json, "MinSpeed", MinSpeed, 0.0f, 1000.0f);
}

}  // namespace Orrindale::Kestova::Data
