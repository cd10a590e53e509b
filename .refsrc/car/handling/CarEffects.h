#pragma once
// What a car needs from the scene's effects controller: tyre smoke per ground, pooled skid
// trails and the collision sound. The effects controller implements it and provides it as a
// service on the engine while it is alive (Provide<CarEffects>(*this, this)); a scene without one
// (tests, the proving ground) simply has no smoke, trails or collision sounds.
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Object;
class ParticleSystem;
class TrailRenderer;
struct Collision;
}  // namespace engine

class CarController;

class CarEffects {
public:
    virtual ~CarEffects() = default;

    // The scene's effects controller, or null when there is none (or it was destroyed).
    static CarEffects* Current();

    // The smoke for the ground on `layer` (loose ground or road).
    virtual engine::ParticleSystem* GetParticles(int layer) = 0;
    // An idle (or new) skid trail moved to startPos and activated; the wheel parents it.
    virtual engine::TrailRenderer* GetTrail(const engine::Vector3& startPos) = 0;
    // Takes a trail back; it fades where it lies before it is reused.
    virtual void SetFreeTrail(engine::TrailRenderer& trail) = 0;
    // Skid trails are enabled.
    virtual bool Trails() const = 0;
    // Added by every car to its CollisionAction on its first frame.
    virtual void PlayCollisionSound(CarController& car, const engine::Collision& collision) = 0;

    // The object the collision-sound callbacks are bound to (skipped once it is destroyed): the
    // owner it was provided with, while it is the one provided.
    engine::Object* CallbackTarget() const;
};
