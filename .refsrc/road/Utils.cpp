/*
 * Answers the player question for a collider by passing its game object to RaceLink.
 */
#include "road/Utils.h"

#include "car/RaceLink.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Orrindale::Kestova {

bool Utils::IsPlayer(const engine::Collider& collider) {
    return RaceLink::IsPlayer(collider.gameObject());
}

}  // namespace Orrindale::Kestova
