#include "road/OutOfBounds.h"

#include <cmath>

#include "car/RaceLink.h"
#include "engine/core/Transform.h"
#include "road/Utils.h"

namespace Orrindale::Kestova {

bool OutOfBounds::Contains(const engine::Vector3& worldPoint) const {
    if (!trigger) return false;
    // In the trigger's own frame, so that a box turned with the road is tested as it stands.
    const engine::Vector3 local = trigger->transform().InverseTransformPoint(worldPoint) - trigger->center();
    const engine::Vector3 half = trigger->size() * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

void OutOfBounds::CheckDependencies() {
    IsAssigned(trigger, "trigger");
}

void OutOfBounds::OnTriggerEnter(engine::Collider& other) {
    if (!Utils::IsPlayer(other) || RaceLink::Paused()) return;
    RaceLink::CurrentOrDefault().PlayerOutOfBounds();
}

}  // namespace Orrindale::Kestova
