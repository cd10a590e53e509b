#pragma once
// One piece of road: a centre line and its traffic lanes, all curves in one shared local frame.
// A block assigns its lanes to the two driving directions from where they begin: forward lanes
// begin nearest the centre line's start, opposite lanes nearest its end, and on each side lane 1
// is the one beginning nearest of all.
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "road/ChunkedDistance.h"
#include "road/DistanceSearchVariables.h"
#include "road/Lane.h"
#include "road/LogicalCurve.h"
#include "road/SpawnPoint.h"
#include "road/TrackPosition.h"
#include "road/spline/BezierCurve.h"

namespace Orrindale::Kestova {

class Block : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Block)
public:
    // Used while sorting the lanes onto their sides.
    struct LaneDistance {
        int index = 0;           // into lanes
        float distance1 = 0.0f;  // squared, from the centre line's start
        float distance2 = 0.0f;  // squared, from the centre line's end
    };

    // The block's collision volume: its world box decides whether a point lies in the block. A
    // block without one uses the box around its curves, grown to hold a car standing on the road.
    engine::Ref<engine::Collider> collider;
    engine::Ref<Spline::BezierCurve> direction;  // the centre line
    std::vector<engine::Ref<Lane>> lanes;        // in any order
    bool reverse = false;                        // the centre-line curve runs against the driving direction
    bool applySpeedLimit = false;
    float maxTrafficSpeed = 0.0f;  // km/h, the traffic driver's unit
    std::vector<int> right;        // forward lanes, lane 1 first
    std::vector<int> left;         // opposite lanes, lane 1 first
    DistanceSearchVariables search;
    ChunkedDistance route;  // over the centre line's segments, chunk size 10

    static constexpr float kChunk = 10.0f;

    void Awake() override;
    // Builds the lanes, assigns them to their sides and builds the distance table. The track calls
    // it for every block when it sets itself up.
    void Build();

    int Count() const { return line_.Count(); }
    float Length() const { return line_.Length(); }
    // The centre line's segment number at logical segment i, counted in the driving direction.
    int GetSegmentNumber(int i) const { return line_[i].number; }
    int GetLanesCount() const { return static_cast<int>(lanes.size()); }
    // Index into lanes of lane 1 or 2 on a side; lane 2 on a one-lane side is lane 1, and a side
    // without lanes gives the block's first lane.
    int GetLaneIndex(int lane, bool opposite) const;
    // Null when the block has no lanes at all.
    Lane* GetLane(int lane, bool opposite) const;
    // Lane 0 is the centre line.
    float GetLaneLength(int lane, bool opposite) const;

    // Centre line `distance` into the block: segment, progress, blockProgress, direction, normal,
    // coords; adds the distance into the block to position.distance.
    void GetPosition(float distance, TrackPosition& position);
    // The same on a lane, `distance` along the lane's own piece; also the block's speed limit.
    void GetLanePosition(float distance, TrackPosition& position, int lane, bool opposite);
    // The point on a lane beside the centre-line distance `distance` into the block, measured
    // from where the lane's traffic enters; adds the lane distance to spawn.distance.
    void GetSpawnPoint(float distance, SpawnPoint& spawn, int lane, bool opposite) const;

    // Where the centre line (lane 0) or a lane leaves the block, in its driving direction.
    engine::Vector3 GetEndPoint(int lane, bool opposite) const;
    engine::Vector3 GetEndDirection(int lane, bool opposite) const;
    engine::Vector3 GetEndNormal() const { return line_.EndNormal(); }
    // Where the centre line (lane 0) or a lane enters the block.
    engine::Vector3 GetStartPoint(int lane, bool opposite) const;
    engine::Vector3 GetStartDirection(int lane, bool opposite) const;

    // The world box of the block's collision volume (of its curves without one).
    bool Contains(const engine::Vector3& worldPoint) const { return Bounds().Contains(worldPoint); }
    engine::Vector3 GetMin() const { return Bounds().Min(); }
    engine::Vector3 GetMax() const { return Bounds().Max(); }
    engine::Bounds Bounds() const;

    // The logical segment of the centre line whose projection of `worldPoint` lies nearest its
    // middle: segment, progress and coords. Returns the distance into the block of that point.
    float GetPlayerSegment(const engine::Vector3& worldPoint, TrackPosition& position);

    const LogicalCurve& Line() const { return line_; }

private:
    void AssignLanes();
    const LogicalCurve* LineOf(int lane, bool opposite) const;

    LogicalCurve line_;
    engine::Bounds curveBounds_;
    bool built_ = false;
};

}  // namespace Orrindale::Kestova
