#pragma once
// The race running in the scene, as the car framework sees it. The race controller lives in race/,
// which builds on car/, so it registers itself here when it is created and the cameras ask for it
// here. The registration follows the owner's life: once the owner is destroyed, Current() is null.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Component;
}

// How the player's car is moving this frame: what a following camera needs.
struct CarMotion {
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 velocity{0.0f};  // metres per second
};

class RaceLink {
public:
    virtual ~RaceLink() = default;

    // The player's car now; empty while the race has none.
    virtual std::optional<CarMotion> PlayerCarMotion() const = 0;

    // The registered race; null before one registered and after its owner was destroyed.
    static RaceLink* Current();
    // Replaces any earlier registration.
    static void Register(RaceLink& race, engine::Component& owner);
    // Only removes `race` if it is the registered one.
    static void Unregister(const RaceLink& race);
};
