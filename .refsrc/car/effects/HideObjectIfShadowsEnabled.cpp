/*
 * Switches its own object on or off from two inputs that are read afresh on every run.
 */
#include "car/effects/HideObjectIfShadowsEnabled.h"

#include "car/RaceLink.h"
#include "car/input/GameOptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"

void HideObjectIfShadowsEnabled::Awake() {
    Apply();
    // Apply can deactivate this very object, so the subscription lasts from Awake to OnDestroy;
    // tied to enabling, it would end with the first hide.
    GameOptions::OnQualityChanged().AddListener(this, &HideObjectIfShadowsEnabled::Apply);
}

void HideObjectIfShadowsEnabled::OnDestroy() {
    GameOptions::OnQualityChanged().RemoveListener(this, &HideObjectIfShadowsEnabled::Apply);
}

void HideObjectIfShadowsEnabled::Apply() {
    const bool realShadows = engine::QualitySettings::shadows() != engine::ShadowQuality::Off;
    const bool wanted = RaceLink::CurrentOrDefault().Shadows();
    gameObject().SetActive(!realShadows && wanted);
}
