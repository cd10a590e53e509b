#pragma once
// One traffic lane of a road block. The lane is oriented in its own driving direction: after
// `reverseCurve` is applied its first segment is where its traffic enters the block.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "road/ChunkedDistance.h"
#include "road/LogicalCurve.h"
#include "road/SpawnPoint.h"
#include "road/TrackPosition.h"
#include "road/spline/BezierCurve.h"

namespace Orrindale::Kestova {

class Lane : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(Lane)
public:
    engine::Ref<Spline::BezierCurve> curve;
    bool reverseCurve = false;
    float length = 0.0f;      // scratch of the lane lookup
    float total = 0.0f;       // scratch of the lane lookup
    ChunkedDistance chunked;  // over the lane's segments, chunk size 10

    static constexpr float kChunk = 10.0f;

    void Awake() override;
    // Reads the curve and builds the distance table. Blocks and the track call it when they set
    // themselves up, so the order in which the scene's objects wake does not matter.
    void Build();

    int Count() const { return line_.Count(); }
    float Length() const { return line_.Length(); }
    // The curve's segment number at logical segment i, counted in the lane's driving direction.
    int GetSegmentNumber(int i) const { return line_[i].number; }

    // Position `distance` along the lane: segment, progress, blockProgress, direction, normal and
    // coords; adds the distance into the lane to position.distance.
    void GetPosition(float distance, TrackPosition& position);
    // The point `distance` along the lane, clamped to the lane; adds it to spawn.distance.
    void GetSpawnPoint(float distance, SpawnPoint& spawn) const;
    engine::Vector3 GetEndPoint() const { return line_.EndPoint(); }
    engine::Vector3 GetEndDirection() const { return line_.EndDirection(); }

    const LogicalCurve& Line() const { return line_; }

private:
    LogicalCurve line_;
    bool built_ = false;
};

}  // namespace Orrindale::Kestova
