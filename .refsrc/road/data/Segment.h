#pragma once
#include "engine/math/Types.h"

namespace Orrindale::Kestova::Data {

// One straight piece of a sampled curve, joining points[startPointIndex] to points[endPointIndex].
struct Segment {
    int number = 0;  // 1-based ordinal
    int startPointIndex = 0;
    int endPointIndex = 0;
    engine::Vector3 center{0.0f};
    engine::Vector3 direction{0.0f};  // end - start, not normalised: its magnitude is `length`
    // (d.z, d.y, -d.x) / length: points to the right of travel in the ground plane and keeps the
    // rise in its middle component. Zero for a degenerate segment.
    engine::Vector3 normal{0.0f};
    float length = 0.0f;

    friend bool operator==(const Segment&, const Segment&) = default;
};

}  // namespace Orrindale::Kestova::Data
