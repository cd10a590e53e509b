#pragma once
// One wheel of a car: its collider and visible model, the slips of the last physics step and
// the smoke and skid trail it leaves. A value record held by the car in four copies.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/TrailRenderer.h"

class CarEffects;

struct Wheel {
    engine::Ref<engine::WheelCollider> WheelCollider;
    engine::Ref<engine::GameObject> WheelView;  // the visible wheel model
    float SlipForGenerateParticle = 0.3f;       // smoke, trails and slip effects above this slip
    float CurrentForwardSleep = 0.0f;           // |longitudinal slip| of the last physics step
    float CurrentSidewaysSleep = 0.0f;          // |lateral slip|
    engine::WheelHit Hit;                       // last ground contact
    engine::Ref<engine::TrailRenderer> Trail;   // skid trail attached now, if any
    engine::Vector3 HitPoint{0.0f};             // where the smoke comes out
    float ParticleTimeout = 0.0f;               // seconds

    float CurrentMaxSlip() const {
        return CurrentForwardSleep > CurrentSidewaysSleep ? CurrentForwardSleep : CurrentSidewaysSleep;
    }
    bool IsGrounded() const { return WheelCollider && WheelCollider->isGrounded(); }

    // Physics step: stores the contact and the absolute slips, or zero slips in the air. True when
    // the wheel touches ground.
    bool UpdatePhysics();

    // Per frame. `step` is the time between two smoke particles, or ≤ 0 for one per frame.
    void UpdateVisual(bool carIsVisible, float step, float frameTime, CarEffects* effects);

    // Off: hides and releases the trail at once. On: nothing (the next slip takes a new trail).
    void ToggleTrail(bool on, CarEffects* effects);

private:
    void EmitSmoke(float step, float frameTime, CarEffects& effects);
    void ReleaseTrail(CarEffects* effects);
};
