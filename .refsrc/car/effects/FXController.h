#pragma once
// The race scene's car effects: tyre smoke for road and for loose ground, the pool of skid trails
// the wheels borrow, and the pool of collision sound sources. One per scene serves every car.
//
// A trail is always in exactly one place: on a wheel, fading under TrailsHolder after the wheel
// handed it back, or idle in FreeTrails. Both pools only grow and are reused; sound sources are
// capped at MaxAudioSources. A car that started a collision sound stays quiet for
// MinTimeBetweenSounds, whatever it hits next.
#include <deque>
#include <set>

#include "car/handling/CarEffects.h"
#include "core/framework/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

class CarController;

class FXController : public Singleton<FXController>, public CarEffects {
    ENGINE_COMPONENT(FXController)
public:
    static constexpr const char* kNoFreeSourcesMessage = "No free SoundSources";

    engine::Ref<engine::ParticleSystem> AsphaltSmokeParticles;
    engine::Ref<engine::ParticleSystem> GroundSmokeParticles;
    engine::Ref<engine::ParticleSystem> SparkParticles;
    int TrackMask = 0;
    int GroundMask = 0;  // loose ground
    engine::Ref<engine::TrailRenderer> TrailRef;
    engine::Ref<engine::GameObject> TrailsHolder;  // parent of fading and idle trails
    engine::Ref<engine::AudioSource> AudioSourceRef;
    engine::Ref<engine::GameObject> SoundsHolder;
    int MaxAudioSources = 10;
    float MinTimeBetweenSounds = 1.0f;  // seconds

    std::deque<engine::Ref<engine::TrailRenderer>> FreeTrails;
    std::set<const CarController*> InPlayingCollissionCars;
    std::deque<engine::Ref<engine::AudioSource>> FreeAudioSources;
    int SourceCount = 0;

    // The smoke for ground on `layer`: loose ground when the layer is in GroundMask, else road.
    engine::ParticleSystem* GetParticles(int layer) override;
    engine::ParticleSystem* GetAspahaltParticles() const { return AsphaltSmokeParticles.get(); }
    engine::ParticleSystem* GetGroundParticles() const { return GroundSmokeParticles.get(); }

    // A trail for a wheel, moved to startPos and active: the oldest idle one, else a new copy of
    // TrailRef under TrailsHolder. The caller parents it to the wheel. Null without a template.
    engine::TrailRenderer* GetTrail(const engine::Vector3& startPos) override;
    // Takes a trail back: it fades where it lies under TrailsHolder and becomes idle once gone.
    void SetFreeTrail(engine::TrailRenderer& trail) override;

    // Every car adds this to its collision callbacks.
    void PlayCollisionSound(CarController& car, const engine::Collision& collision) override;

    // Whether the wheels leave skid trails.
    bool Trails() const override { return true; }

protected:
    // Announces itself to the cars as the scene's effects.
    void AwakeSingleton() override;
    void OnDestroy() override;

private:
    engine::Routine ReleaseTrail(engine::Ref<engine::TrailRenderer> trail);
    engine::Routine PlaySource(engine::Ref<engine::AudioSource> source);
    engine::Routine UnblockCar(const CarController* car);
    engine::AudioSource* TakeSource();
};
