/*
 * Reads the pacing interval and throws unless it lies from 0 to 86400 seconds, one day; the
 * negated range test rejects NaN too.
 */
#include "services/adverts/library/Config.h"

#include <stdexcept>

#include "engine/core/JsonFields.h"

namespace Fennmark::Adverts {

void Config::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "InterstitialTimeout", InterstitialTimeout);
    if (!(InterstitialTimeout >= 0.0f && InterstitialTimeout <= 86400.0f))
        throw std::runtime_error("InterstitialTimeout must be from 0 to 86400 seconds");
}

}  // namespace Fennmark::Adverts
