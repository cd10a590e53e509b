/*
 * Fills the list of test device ids from the asset's "ids" field.
 */
#include "services/adverts/library/TestingDevices.h"

#include "engine/core/JsonFields.h"

namespace Fennmark::Adverts {

void TestingDevices::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "ids", ids);
}

}  // namespace Fennmark::Adverts
