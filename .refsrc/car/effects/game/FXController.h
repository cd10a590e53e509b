#pragma once
// The game's car effects: skid trails and the scene's fog follow the graphics quality. While
// enabled it applies the quality at once (fog first) and again on every quality change.
#include "car/effects/FXController.h"
#include "car/effects/game/Quality.h"
#include "engine/core/AssetReference.h"

namespace Orrindale::Kestova::Effects {

class FXController : public ::FXController {
    ENGINE_COMPONENT(FXController)
public:
    engine::AssetReference<Data::Quality> Quality;
    bool IgnoreFogSetting = false;

    // The current quality preset's trail switch (on without a quality asset).
    bool Trails() const override;

    // Fog, then trails: fading and idle trails show exactly when trails are on; idle ones and
    // the template are hidden in any case (trails on wheels are the cars' own business).
    void ApplyQuality();
    void ApplyFog();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orrindale::Kestova::Effects
