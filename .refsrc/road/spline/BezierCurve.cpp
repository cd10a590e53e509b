/*
 * Answers an end-point query from the assigned asset, falling back to negative infinity when there
 * is none.
 */
#include "road/spline/BezierCurve.h"

#include <limits>

namespace Orrindale::Kestova::Spline {

engine::Vector3 BezierCurve::GetSegmentPoint(int segment, bool start) const {
    if (!curve) return engine::Vector3(-std::numeric_limits<float>::infinity());
    return curve->GetSegmentPoint(segment, start);
}

}  // namespace Orrindale::Kestova::Spline
