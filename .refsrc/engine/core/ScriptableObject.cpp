/*
 * Supplies the default FromJson, which ignores the document and changes nothing.
 */
#include "engine/core/ScriptableObject.h"

#include <nlohmann/json.hpp>

namespace engine {

void ScriptableObject::FromJson(const nlohmann::json&) {}

}  // namespace engine
