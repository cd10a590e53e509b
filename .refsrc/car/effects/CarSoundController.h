#pragma once
// The sound of one car: the engine loop pitched and turned up with the revs, the tyre squeal of
// the wheel that slips most (gravel or asphalt, by the ground under it) and the backfire pop that
// the engine cut-off raises.
//
// Engine: pitch = rpm × PitchRange / max rpm + PitchOffset (0.5 at standstill, 2.25 at the
// limiter with the defaults); volume = (rpm / max rpm × 0.9 + 0.1) × VolumeDown.
// Slip: silent unless the car's largest slip is above MinSlipSound; then, with
// a = slip / MaxSlipForSound, volume = a / 2 and pitch = a clamped into [0.75, 1].
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

class CarSoundController : public engine::Component {
    ENGINE_COMPONENT(CarSoundController)
public:
    float VolumeDown = 1.0f;
    float PitchRange = 1.75f;
    float PitchOffset = 0.5f;
    engine::Ref<engine::AudioSource> EngineSource;
    engine::Ref<engine::AudioSource> BackFireSource;
    engine::Ref<engine::AudioSource> SlipSource;
    float MinSlipSound = 0.15f;
    float MaxSlipForSound = 1.0f;
    engine::Ref<::CarController> CarController;

    void PlayBackfire();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void UpdateEngineSound();
    void UpdateSlipSound();
};
