/*
 * Reads the config's single field, the reference to the track, from JSON.
 */
#include "ui/menus/ForceUnlockTrackConfig.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void ForceUnlockTrackConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "Track", Track);
}

}  // namespace Orrindale::Kestova
