/*
 * Activates or deactivates its own object in Awake, from the race's shadow setting.
 */
#include "road/weather/BlobShadow.h"

#include "car/RaceLink.h"
#include "engine/core/GameObject.h"

namespace Orrindale::Kestova {

void BlobShadow::Awake() {
    BaseBehaviour::Awake();
    gameObject().SetActive(RaceLink::CurrentOrDefault().Shadows());
}

}  // namespace Orrindale::Kestova
