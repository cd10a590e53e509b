#pragma once
#include "engine/math/Types.h"

namespace Orrindale::Kestova {

// Where a query along the road landed. Every position query of the track fills one of these in
// place, so callers keep one per use and nothing is allocated per query.
struct TrackPosition {
    int block = 0;                    // index into the track's blocks; past either end a virtual index
    int segment = 0;                  // logical segment within the block's centre line or lane
    float progress = 0.0f;            // fraction of that segment covered (not clamped)
    float blockProgress = 0.0f;       // fraction of the block, or of its lane piece, covered
    float totalProgress = 0.0f;       // (block + blockProgress) / number of blocks
    float distance = 0.0f;            // along the queried line from its start
    engine::Vector3 direction{0.0f};  // world direction of the segment; its length is the segment's
    engine::Vector3 normal{0.0f};     // world segment normal: right of travel, rise kept in y
    engine::Vector3 coords{0.0f};     // the world point
    bool limitSpeed = false;          // lane queries only: the block has a traffic speed limit
    float maxSpeed = 0.0f;            // lane queries only: that limit, km/h
};

}  // namespace Orrindale::Kestova
