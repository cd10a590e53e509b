#pragma once
// One wheel of a car: its collider and visible model, what it measured in the last physics step
// (slips and ground contact) and the effects it carries (skid trail, smoke timing).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/TrailRenderer.h"

struct Wheel {
    engine::Ref<engine::WheelCollider> WheelCollider;
    engine::Ref<engine::GameObject> WheelView;
    // Slip above which smoke, skid trails and slip effects start.
    float SlipForGenerateParticle = 0.5f;
    float CurrentForwardSleep = 0.0f;   // absolute longitudinal slip of the last physics step
    float CurrentSidewaysSleep = 0.0f;  // absolute lateral slip
    engine::WheelHit Hit;               // last ground contact
    engine::Ref<engine::TrailRenderer> Trail;
    engine::Vector3 HitPoint{0.0f};
    float ParticleTimeout = 0.0f;

    float CurrentMaxSlip() const {
        return CurrentForwardSleep > CurrentSidewaysSleep ? CurrentForwardSleep : CurrentSidewaysSleep;
    }
};
