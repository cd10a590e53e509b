#pragma once
// Where a car stands: a world position on the ground and a rotation.
#include "engine/math/Types.h"

struct CarPose {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
