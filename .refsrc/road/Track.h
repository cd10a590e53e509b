#pragma once
// The road of a track scene: an ordered row of blocks from the start to the finish. It turns a
// distance along the road into a world position, heading and normal, on the centre line or on a
// traffic lane; tells how long each lane is; hands out spawn points for traffic; and is the route
// along which progress trackers measure progress. Past either end the road continues straight
// along its last piece, so traffic and spawn borders may lie beyond the ends.
//
// Lanes are addressed by number (1 or 2; 0 is the centre line) and direction: `opposite` traffic
// drives from the track's end towards its start. Lane slot k = (opposite ? 2 : 0) + lane - 1 has a
// distance table of its own; a track has as many slots as its widest block has lanes, so opposite
// traffic needs a block with four lanes.
//
// Every table is built once when the scene is set up; the queries write into the caller's
// TrackPosition / SpawnPoint and allocate nothing. Main thread only.
#include <cstdint>
#include <vector>

#include "car/WaypointCircuit.h"
#include "engine/core/Ref.h"
#include "road/Block.h"
#include "road/ChunkedDistance.h"
#include "road/DistanceSearchVariables.h"
#include "road/SpawnPoint.h"
#include "road/TrackPosition.h"

namespace Orrindale::Kestova {

class Track : public WaypointCircuit {
    ENGINE_COMPONENT(Track)
public:
    std::vector<engine::Ref<Block>> blocks;  // in driving order
    engine::Vector3 min{0.0f};               // opposite corners of the box enclosing the track
    engine::Vector3 max{0.0f};
    float distanceChunk = 50.0f;
    ChunkedDistance route;               // over the blocks' centre-line lengths
    std::vector<ChunkedDistance> lanes;  // one per lane slot
    DistanceSearchVariables search;

    // Virtual blocks past the ends are this long.
    static constexpr float kOverflowBlock = 100.0f;

    void Awake() override;
    // Builds every block (and so every lane), then the track's own tables.
    void Build();

    int Count() const { return static_cast<int>(blocks.size()); }
    static int LaneSlot(std::uint8_t lane, bool opposite) { return (opposite ? 2 : 0) + lane - 1; }

    // Centre-line position at a track distance; a distance on a border belongs to the later
    // block, one past the end to the last. A lane other than 0 gives the point that far into the
    // same block along that lane. False (position untouched) on a track without blocks.
    bool GetPosition(float distance, TrackPosition& position, std::uint8_t lane = 0, bool opposite = false);
    // Centre-line position `distance` past the end of the track (negative: before its end; before
    // its start the road continues straight back from the first block's start).
    bool GetOverflowedPosition(float distance, TrackPosition& position);
    // Position on lane 1 or 2 at a lane distance, measured from where the lane enters the track.
    // False (position untouched) when the track has no such lane slot.
    bool GetLanePosition(float distance, TrackPosition& position, std::uint8_t lane, bool opposite);
    // Position `distance` past the end of a lane (negative: before its end).
    bool GetOverflowedLanePosition(float distance, TrackPosition& position, std::uint8_t lane, bool opposite);
    // Total length of a lane over all blocks (lane 0: the track's length).
    float GetLaneLength(std::uint8_t lane, bool opposite) const;
    // The point on a lane beside a track distance, with its lane distance.
    bool GetSpawnPoint(float trackDistance, SpawnPoint& spawn, std::uint8_t lane, bool opposite);

    // The route for progress trackers: distances wrap around the track's length.
    RoutePoint GetRoutePoint(float distance) override;
    engine::Vector3 GetRoutePosition(float distance) override;
    // GetLanePosition as a route point (position and unit direction), for the cars' reset.
    bool GetLanePoint(float laneDistance, std::uint8_t lane, bool opposite, RoutePoint& point) override;

    // The track position nearest a world point (diagnostic): the first block whose box holds the
    // point, then the segment of its centre line nearest the point's projection.
    bool GetPosition(const engine::Vector3& worldPoint, TrackPosition& position);

private:
    Block* BlockAt(int index) const { return blocks[static_cast<std::size_t>(index)].get(); }
    const ChunkedDistance* Slot(std::uint8_t lane, bool opposite) const;
};

}  // namespace Orrindale::Kestova
