/*
 * Shows or hides the vignette image by the quality presets, listening for quality changes only
 * while the component is enabled.
 */
#include "ui/base/Vignette.h"

#include "car/effects/game/Quality.h"
#include "car/input/GameOptions.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"

namespace Orrindale::Kestova {

void Vignette::OnEnable() {
    GameOptions::OnQualityChanged().AddListener(this, &Vignette::Apply);
    // Catches up with a quality change made while this was disabled.
    Apply();
}

void Vignette::OnDisable() {
    GameOptions::OnQualityChanged().RemoveListener(this, &Vignette::Apply);
}

void Vignette::Apply() {
    if (!Quality) Quality = engine::Resources::Load<Data::Quality>("Configs/Quality");
    // With no presets to ask, the vignette is shown.
    const bool shown = !Quality || Quality->Vignette();
    if (Effect) Effect->SetEnabled(shown);
}

}  // namespace Orrindale::Kestova
