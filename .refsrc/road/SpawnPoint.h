#pragma once
#include "engine/math/Types.h"

namespace Orrindale::Kestova {

// A point on a traffic lane where a car may be put down.
struct SpawnPoint {
    engine::Vector3 coords{0.0f};     // world point on the lane
    engine::Vector3 direction{0.0f};  // world direction of the lane there, not normalised
    // Lane distance of the point, along the lane's driving direction from where the lane enters
    // the track: what the traffic driver starts tracking from.
    float distance = 0.0f;
};

}  // namespace Orrindale::Kestova
