/*
 * Offers itself as the engine's RaceLink service from waking until destruction, and reads the
 * player's motion from the car object it was handed; without a car it reports no motion.
 */
#include "scenes/DirectRace.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace kestova::scenes {

void DirectRace::Awake() {
    engine::Engine::Current().Services().Provide<RaceLink>(*this, this);
}

void DirectRace::OnDestroy() {
    engine::Engine::Current().Services().Withdraw<RaceLink>(*this);
}

std::optional<CarMotion> DirectRace::PlayerCarMotion() const {
    if (!Car) return std::nullopt;
    CarMotion motion;
    motion.position = Car->transform().position();
    motion.forward = Car->transform().forward();
    if (auto* body = Car->GetComponent<engine::Rigidbody>()) motion.velocity = body->velocity();
    return motion;
}

}  // namespace kestova::scenes
