#pragma once
// A block's centre line or a lane read in its driving direction, with every segment already turned
// into world space. Blocks never move during a race, so the transform is applied once, when the
// scene is set up, and the queries (many per physics step) are plain array reads.
//
// Logical segment i is curve segment i, or segment Count - 1 - i when the curve is read backwards;
// a reversed segment starts at the curve segment's end and its direction and normal are negated.
#include <vector>

#include "engine/math/Types.h"
#include "road/ChunkedDistance.h"
#include "road/SpawnPoint.h"
#include "road/TrackPosition.h"

namespace Orrindale::Kestova {

namespace Spline {
class BezierCurve;
}

class LogicalCurve {
public:
    struct Segment {
        engine::Vector3 start{0.0f};      // world start point in the driving direction
        engine::Vector3 direction{0.0f};  // world, not normalised
        engine::Vector3 normal{0.0f};     // world
        engine::Vector3 center{0.0f};     // world
        float length = 0.0f;              // as authored
        int number = 0;                   // the curve segment's number, counted in the driving direction
    };

    // Reads `curve` (may be null: an empty line) under its object's current world transform.
    void Build(const Spline::BezierCurve* curve, bool reversed);

    int Count() const { return static_cast<int>(segments_.size()); }
    float Length() const { return length_; }
    const Segment& operator[](int i) const { return segments_[i]; }
    const std::vector<Segment>& Segments() const { return segments_; }
    std::vector<float> Lengths() const;

    // Local-frame start of the first and end of the last logical segment (the lane assignment
    // compares a block's curves in their shared local frame).
    const engine::Vector3& LocalStart() const { return localStart_; }
    const engine::Vector3& LocalEnd() const { return localEnd_; }
    // World end point of the last logical segment; the origin for an empty line.
    engine::Vector3 EndPoint() const;
    engine::Vector3 EndDirection() const;
    engine::Vector3 EndNormal() const;

    // `distance` along the line, looked up in `table` (built over Lengths()): segment, progress,
    // blockProgress, direction, normal and coords; adds the distance to position.distance. With an
    // empty table `position` is left alone. Returns the table's hit.
    ChunkedDistance::Hit GetPosition(const ChunkedDistance& table, float distance,
                                     TrackPosition& position) const;
    // The point `distance` along the line, clamped to its segment; adds the distance to
    // spawn.distance. With an empty table `spawn` is left alone.
    void GetSpawnPoint(const ChunkedDistance& table, float distance, SpawnPoint& spawn) const;

private:
    std::vector<Segment> segments_;
    float length_ = 0.0f;
    engine::Vector3 localStart_{0.0f};
    engine::Vector3 localEnd_{0.0f};
};

}  // namespace Orrindale::Kestova
