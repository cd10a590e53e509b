/*
 * Lends out pooled skid trails and collision sound sources, and uses routines to take them back
 * after a delay. GetTrail and SetFreeTrail form one loop, in which a returned trail fades before
 * it can be lent again. PlayCollisionSound takes a source and blocks the car; PlaySource later
 * returns the source and UnblockCar lifts the block. Cars reach all this through the CarEffects
 * service, provided on awakening and withdrawn on destruction.
 */
#include "car/effects/FXController.h"

#include <algorithm>
#include <cmath>

#include "car/handling/CarController.h"
#include "car/sound/CarSoundLibrary.h"
#include "core/MaskExtentions.h"
#include "core/balance/B.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void FXController::AwakeSingleton() {
    // The templates serve just to be copied, so they are switched off; GetTrail and TakeSource
    // therefore activate what they hand out.
    if (TrailRef) TrailRef->gameObject().SetActive(false);
    if (AudioSourceRef) AudioSourceRef->gameObject().SetActive(false);
    engine::Engine::Current().Services().Provide<CarEffects>(*this, this);
}

void FXController::OnDestroy() {
    engine::Engine::Current().Services().Withdraw<CarEffects>(*this);
}

engine::ParticleSystem* FXController::GetParticles(int layer) {
    return Orrindale::MaskExtentions::LayerInMask(GroundMask, layer) ? GroundSmokeParticles.get()
                                                                     : AsphaltSmokeParticles.get();
}

engine::TrailRenderer* FXController::GetTrail(const engine::Vector3& startPos) {
    engine::TrailRenderer* trail = nullptr;
    while (!FreeTrails.empty() && trail == nullptr) {
        trail = FreeTrails.front().get();  // null when a trail was destroyed meanwhile
        FreeTrails.pop_front();
    }
    if (trail == nullptr) {
        if (!TrailRef) return nullptr;
        engine::GameObject& copy = engine::Engine::Current().Instantiate(
            TrailRef->gameObject(), TrailsHolder ? &TrailsHolder->transform() : nullptr);
        trail = copy.GetComponent<engine::TrailRenderer>();
        if (trail == nullptr) return nullptr;
    }
    trail->transform().SetPosition(startPos);
    // Clearing after the move drops the points of the last use, which could otherwise draw a
    // streak to the new start.
    trail->Clear();
    trail->gameObject().SetActive(true);
    return trail;
}

void FXController::SetFreeTrail(engine::TrailRenderer& trail) {
    StartRoutine(ReleaseTrail(engine::Ref<engine::TrailRenderer>(trail)));
}

engine::Routine FXController::ReleaseTrail(engine::Ref<engine::TrailRenderer> trail) {
    // The trail leaves the wheel before the wait, so it no longer moves with the car while it
    // fades.
    trail->transform().SetParent(TrailsHolder ? &TrailsHolder->transform() : nullptr, true);
    co_await engine::WaitForSeconds(trail->time);
    // The trail may have been destroyed during the wait.
    if (!trail) co_return;
    trail->Clear();
    trail->gameObject().SetActive(false);
    // Queued only after the fade, so GetTrail cannot take a trail whose marks are still showing.
    FreeTrails.push_back(trail);
}

engine::AudioSource* FXController::TakeSource() {
    while (!FreeAudioSources.empty()) {
        engine::AudioSource* source = FreeAudioSources.front().get();
        FreeAudioSources.pop_front();
        if (source != nullptr) return source;
    }
    if (SourceCount >= MaxAudioSources || !AudioSourceRef) {
        engine::Log::Warning(kNoFreeSourcesMessage);
        return nullptr;
    }
    engine::GameObject& copy = engine::Engine::Current().Instantiate(
        AudioSourceRef->gameObject(), SoundsHolder ? &SoundsHolder->transform() : nullptr);
    copy.SetActive(true);
    ++SourceCount;
    return copy.GetComponent<engine::AudioSource>();
}

void FXController::PlayCollisionSound(CarController& car, const engine::Collision& collision) {
    if (!car.CarIsVisible() || InPlayingCollissionCars.contains(&car)) return;
    engine::AudioSource* source = TakeSource();
    // Leaving before the car is blocked lets it try again at its next collision.
    if (source == nullptr) return;
    if (collision.contactCount() > 0) source->transform().SetPosition(collision.GetContact(0).point);

    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    if (GameBalance::SoundSettings* sound = B::SoundSettings()) {
        int layer = collision.gameObject() ? collision.gameObject()->layer() : 0;
        if (const std::string* name = sound->GetAudioClipCollision(layer))
            clip = CarSoundLibrary::Find(*name);
        // A multiplier of 0 would divide by zero; such a setting means "always full volume".
        float full = sound->CollisionSoundMultiplayer();
        float speed = glm::length(collision.relativeVelocity);
        // With a full-volume speed of 20, an impact at 5 plays at 0.25, and anything from 20 up at
        // 1.
        volume = full > 0.0f ? std::clamp(speed / full, 0.0f, 1.0f) : 1.0f;
    }
    source->SetClip(clip);
    source->SetVolume(volume);
    StartRoutine(PlaySource(engine::Ref<engine::AudioSource>(*source)));

    InPlayingCollissionCars.insert(&car);
    StartRoutine(UnblockCar(&car));
}

engine::Routine FXController::PlaySource(engine::Ref<engine::AudioSource> source) {
    // Without a clip there is nothing to wait for, and the source goes straight back to the pool.
    if (source->clip()) {
        source->Play();
        co_await engine::WaitForSeconds(source->clip()->length());
    }
    // Checked again because the source may have been destroyed while the clip played.
    if (source) FreeAudioSources.push_back(source);
}

engine::Routine FXController::UnblockCar(const CarController* car) {
    co_await engine::WaitForSeconds(MinTimeBetweenSounds);
    // The pointer serves purely as a key and is not dereferenced, so the car may be gone by now.
    InPlayingCollissionCars.erase(car);
}
