/*
 * Drives three audio sources from the state of the car on the same object. Awake finds the car and
 * subscribes the backfire handler, OnDestroy removes that subscription, and Update recomputes the
 * engine and slip sound from the current values. A missing source silences just its own part.
 */
#include "car/effects/CarSoundController.h"

#include <algorithm>

#include "car/handling/CarController.h"
#include "car/sound/CarSoundLibrary.h"
#include "core/MaskExtentions.h"
#include "core/balance/B.h"
#include "engine/core/GameObject.h"

void CarSoundController::Awake() {
    CarController = gameObject().GetComponent<::CarController>();
    if (CarController) CarController->BackFireAction.AddListener(this, &CarSoundController::PlayBackfire);
}

void CarSoundController::OnDestroy() {
    if (CarController) CarController->BackFireAction.RemoveListener(this, &CarSoundController::PlayBackfire);
}

void CarSoundController::PlayBackfire() {
    if (!BackFireSource) return;
    // A new pop cuts off one that is still playing.
    BackFireSource->Stop();
    BackFireSource->Play();
}

void CarSoundController::Update() {
    if (!CarController) return;
    UpdateEngineSound();
    UpdateSlipSound();
}

void CarSoundController::UpdateEngineSound() {
    if (!EngineSource) return;
    const float maxRpm = CarController->GetMaxRPM();
    if (maxRpm <= 0.0f) return;  // a broken car definition; no formula gives a sound from it
    const float rpm = CarController->EngineRPM;
    EngineSource->SetPitch(rpm * PitchRange / maxRpm + PitchOffset);
    // With the defaults, half of max rpm gives pitch 1.375 and volume 0.55.
    EngineSource->SetVolume((rpm / maxRpm * 0.9f + 0.1f) * VolumeDown);
}

void CarSoundController::UpdateSlipSound() {
    if (!SlipSource) return;
    const float slip = CarController->CurrentMaxSlip;
    // Written as a negation so that a NaN slip also ends in silence.
    if (!(slip > MinSlipSound)) {
        SlipSource->Stop();
        return;
    }
    GameBalance::SoundSettings* sound = B::SoundSettings();
    GameBalance::LayerSettings* layers = B::LayerSettings();
    if (sound != nullptr) {
        const int index = std::clamp(CarController->CurrentMaxSlipWheelIndex, 0,
                                     static_cast<int>(CarController->Wheels.size()) - 1);
        const int groundLayer = CarController->Wheels[static_cast<size_t>(index)].Hit.layer;
        // Without layer settings the ground counts as asphalt.
        const bool loose = layers != nullptr &&
                           Orrindale::MaskExtentions::LayerInMask(layers->BrakingGroundMask(), groundLayer);
        SlipSource->SetClip(CarSoundLibrary::Find(loose ? sound->GroundSlip() : sound->AsphaltSlip()));
    }
    // Started just when idle, so a running squeal is not restarted on each update.
    if (!SlipSource->isPlaying()) SlipSource->Play();
    // With the default maximum, slip 0.6 gives volume 0.3 and a pitch raised to 0.75.
    const float a = slip / MaxSlipForSound;
    SlipSource->SetVolume(a * 0.5f);
    SlipSource->SetPitch(std::clamp(a, 0.75f, 1.0f));
}
