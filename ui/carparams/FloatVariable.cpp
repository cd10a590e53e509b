/*
 * Loads the shared number from JSON after the base class's own fields, with the whole finite float
 * range as bounds.
 */
#include "ui/carparams/FloatVariable.h"

#include <limits>

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void FloatVariable::FromJson(const nlohmann::json& json) {
    ScriptableObject::FromJson(json);
    engine::ReadNumber(json, "Value", Value, std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::max());
}

}  // namespace Orrindale::Kestova
