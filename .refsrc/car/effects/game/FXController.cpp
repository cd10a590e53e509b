/*
 * Pushes the quality asset's switches into the scene: fog into the render settings, trails into
 * the active state of the trail objects.
 */
#include "car/effects/game/FXController.h"

#include "car/input/GameOptions.h"
#include "engine/render/RenderSettings.h"

namespace Orrindale::Kestova::Effects {

bool FXController::Trails() const {
    return Quality ? Quality->Trails() : ::FXController::Trails();
}

void FXController::OnEnable() {
    ApplyFog();
    GameOptions::OnQualityChanged().AddListener(this, &FXController::ApplyQuality);
}

void FXController::OnDisable() {
    GameOptions::OnQualityChanged().RemoveListener(this, &FXController::ApplyQuality);
}

void FXController::ApplyFog() {
    // With IgnoreFogSetting or no asset, the scene's fog flag stays as it is.
    if (!IgnoreFogSetting && Quality) engine::RenderSettings::Current().fog = Quality->Fog();
}

void FXController::ApplyQuality() {
    ApplyFog();
    const bool on = Trails();
    if (TrailsHolder)
        for (int i = 0; i < TrailsHolder->transform().childCount(); ++i)
            TrailsHolder->transform().GetChild(i)->gameObject().SetActive(on);
    // Must follow the holder's loop, which would switch on a free trail that is also the holder's
    // child.
    for (const engine::Ref<engine::TrailRenderer>& idle : FreeTrails)
        if (idle) idle->gameObject().SetActive(false);
    if (TrailRef) TrailRef->gameObject().SetActive(false);
}

}  // namespace Orrindale::Kestova::Effects
