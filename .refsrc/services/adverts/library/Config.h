#pragma once
// The interstitial pacing interval: at most one interstitial per InterstitialTimeout seconds of
// unscaled time, counted from the last advert of either kind.
#include "engine/core/ScriptableObject.h"

namespace Fennmark::Adverts {

class Config : public engine::ScriptableObject {
    ENGINE_ASSET(Config)
public:
    float InterstitialTimeout = 120.0f;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Fennmark::Adverts
