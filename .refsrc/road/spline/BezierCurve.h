#pragma once
// The scene component through which a road block or lane reads its curve asset. The object's
// transform places the curve's local frame in the world; the component answers in local
// coordinates and leaves the transformation to its users.
#include <memory>

#include "core/BaseBehaviour.h"
#include "engine/math/Types.h"
#include "road/data/BezierCurve.h"

namespace Orrindale::Kestova::Spline {

class BezierCurve : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(BezierCurve)
public:
    // Shared: several blocks or lanes may use one asset, and clones keep pointing at it.
    std::shared_ptr<const Data::BezierCurve> curve;

    // 0 when no asset is assigned.
    int Count() const { return curve ? curve->Count() : 0; }
    float Length() const { return curve ? curve->Length() : 0.0f; }

    // Null when no asset is assigned or the index is outside [0, Count).
    const Data::Segment* GetSegment(int segment) const {
        return curve ? curve->GetSegment(segment) : nullptr;
    }

    // The start or end point of a segment in the curve's local frame; (-inf, -inf, -inf) when there
    // is no such segment.
    engine::Vector3 GetSegmentPoint(int segment, bool start) const;
};

}  // namespace Orrindale::Kestova::Spline
