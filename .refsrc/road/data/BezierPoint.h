#pragma once
#include "engine/math/Types.h"

namespace Orrindale::Kestova::Data {

// One anchor of the authored spline with its tangent handles, in the curve's local frame.
struct BezierPoint {
    engine::Vector3 controlPoint{0.0f};
    engine::Vector3 leftHandler{0.0f};   // incoming handle
    engine::Vector3 rightHandler{0.0f};  // outgoing handle

    friend bool operator==(const BezierPoint&, const BezierPoint&) = default;
};

}  // namespace Orrindale::Kestova::Data
