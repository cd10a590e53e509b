/*
 * Fills the camera configuration from three JSON keys, each spelled exactly like the member it is
 * read into.
 */
#include "car/camera/CameraConfig.h"

#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova::Data {

void CameraConfig::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "DefaultType", DefaultType);
    engine::ReadField(json, "ForcedType", ForcedType);
    engine::ReadField(json, "AllowChange", AllowChange);
}

}  // namespace Orrindale::Kestova::Data
