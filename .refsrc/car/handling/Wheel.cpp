/*
 * Turns a wheel's ground contact into slip values, tyre smoke and a skid trail. UpdatePhysics
 * stores the contact and slips, and UpdateVisual compares the larger slip with the threshold, so
 * smoke and trail follow the last physics step. A trail is borrowed from the effects object when a
 * slide starts, kept while it lasts and handed back when slip or contact ends.
 */
#include "car/handling/Wheel.h"

#include <cmath>

#include "car/handling/CarEffects.h"
#include "core/balance/B.h"
#include "engine/render/ParticleSystem.h"

bool Wheel::UpdatePhysics() {
    engine::WheelHit hit;
    if (WheelCollider && WheelCollider->GetGroundHit(hit)) {
        Hit = hit;
        CurrentForwardSleep = std::fabs(hit.forwardSlip);
        CurrentSidewaysSleep = std::fabs(hit.sidewaysSlip);
        return true;
    }
    // Zero slips keep an old slide from counting in the air; Hit still holds the last contact.
    CurrentForwardSleep = 0.0f;
    CurrentSidewaysSleep = 0.0f;
    return false;
}

void Wheel::UpdateVisual(bool carIsVisible, float step, float frameTime, CarEffects* effects) {
    if (!WheelCollider) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    WheelCollider->GetWorldPose(position, rotation);
    if (carIsVisible && WheelView) WheelView->transform().SetPositionAndRotation(position, rotation);

    engine::WheelHit hit;
    if (WheelCollider->GetGroundHit(hit) && CurrentMaxSlip() > SlipForGenerateParticle) {
        HitPoint = engine::Vector3(position.x, hit.point.y, position.z);
        if (carIsVisible && effects) EmitSmoke(step, frameTime, *effects);
        // Without the check for a held trail, a long slide would take a new one every frame.
        if (effects && effects->Trails() && !Trail) {
            if (engine::TrailRenderer* trail = effects->GetTrail(HitPoint)) {
                // On the collider's object, which does not spin with the wheel model.
                engine::Transform& t = trail->transform();
                t.SetParent(&WheelCollider->transform(), true);
                const GameBalance::GraphicsSettings* graphics = B::GraphicsSettings();
                const float lift = graphics ? graphics->TrailOffsetY() : 0.05f;
                t.SetPosition(engine::Vector3(position.x, hit.point.y + lift, position.z));
                Trail = trail;
            }
        }
    } else if (Trail) {
        ReleaseTrail(effects);
    }
}

void Wheel::EmitSmoke(float step, float frameTime, CarEffects& effects) {
    engine::ParticleSystem* smoke = effects.GetParticles(Hit.layer);
    if (!smoke) return;
    engine::ParticleSystem::EmitParams params;
    params.position = HitPoint;
    if (step <= 0.0f) {
        smoke->Emit(params, 1);
        return;
    }
    // The timeout falls below zero by the time a particle is overdue, and the missed ones are made
    // up at once. With step 0.02 and timeout -0.05, floor(2.5) + 1 = 3 particles come out and the
    // next wait is 0.02 - 0.01 = 0.01.
    if (ParticleTimeout <= 0.0f) {
        const float late = std::fabs(ParticleTimeout);
        smoke->Emit(params, static_cast<int>(std::floor(late / step)) + 1);
        ParticleTimeout = step - std::fmod(late, step);
    } else {
        ParticleTimeout -= frameTime;
    }
}

void Wheel::ReleaseTrail(CarEffects* effects) {
    engine::TrailRenderer* trail = Trail.get();
    Trail = nullptr;
    if (!trail) return;
    if (effects)
        effects->SetFreeTrail(*trail);
    else
        trail->gameObject().SetActive(false);  // nobody to fade it: hide it
}

void Wheel::ToggleTrail(bool on, CarEffects* effects) {
    if (on || !Trail) return;
    // Fetched first because ReleaseTrail clears Trail, and the object still has to be hidden
    // afterwards.
    engine::TrailRenderer* trail = Trail.get();
    ReleaseTrail(effects);
    trail->gameObject().SetActive(false);
}
