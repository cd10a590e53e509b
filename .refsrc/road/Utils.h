#pragma once
// Small questions the road's triggers ask about what entered them.
namespace engine {
class Collider;
}

namespace Orrindale::Kestova {

class Utils {
public:
    // The collider belongs to the player's car: its object or a parent is the race's player car
    // (RaceLink::IsPlayer; with no race, the one carrying the player's input component).
    static bool IsPlayer(const engine::Collider& collider);
};

}  // namespace Orrindale::Kestova
