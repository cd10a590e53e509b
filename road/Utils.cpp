/*
 * Recognises the player by a UserControl found from the collider's object up through its parents.
 */
#include "road/Utils.h"

#include "car/input/UserControl.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Orrindale::Kestova {

bool Utils::IsPlayer(const engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<UserControl>() != nullptr;
}

}  // namespace Orrindale::Kestova
