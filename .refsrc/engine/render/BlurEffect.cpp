/*
 * Turns the blur settings and the current quality level into one blur request, or none.
 */
#include "engine/render/BlurEffect.h"

#include <algorithm>

#include "engine/render/QualitySettings.h"

namespace engine {

bool BlurEffect::Pass(BlurPass& out) const {
    if (!isActiveAndEnabled() || spread <= 0.0f) return false;
    float dim = std::clamp(dimming, 0.0f, 1.0f);
    if (QualitySettings::GetQualityLevel() < minQualityForBlur || iterations <= 0) {
        // With dimming 0.25 and spread 0.5 this dims by 0.125.
        out = {0, spread, dim * std::min(spread, 1.0f)};
        return out.dim > 0.0f;
    }
    out = {iterations, spread, dim};
    return true;
}

}  // namespace engine
