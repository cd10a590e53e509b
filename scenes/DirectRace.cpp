/*
 * Registers itself as the race link while it lives and reports the position, heading and velocity
 * of its car, or nothing when no car is set.
 */
#include "scenes/DirectRace.h"

#include "engine/physics/Rigidbody.h"

namespace kestova::scenes {

void DirectRace::Awake() {
    RaceLink::Register(*this, *this);
}

void DirectRace::OnDestroy() {
    RaceLink::Unregister(*this);
}

std::optional<CarMotion> DirectRace::PlayerCarMotion() const {
    if (!Car) return std::nullopt;
    CarMotion motion;
    motion.position = Car->transform().position();
    motion.forward = Car->transform().forward();
    // Without a Rigidbody the velocity keeps CarMotion's default.
    if (auto* body = Car->GetComponent<engine::Rigidbody>()) motion.velocity = body->velocity();
    return motion;
}

}  // namespace kestova::scenes
