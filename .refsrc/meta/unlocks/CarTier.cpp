/*
 * Reads a tier's own id, title and colours from its JSON asset, and leaves Cars untouched while
 * doing so.
 */
#include "meta/unlocks/CarTier.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void CarTier::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Id", Id);
    engine::ReadField(json, "Title", Title);
    engine::ReadField(json, "Background", Background);
    engine::ReadField(json, "Text", Text);
}

}  // namespace Orrindale::Kestova
