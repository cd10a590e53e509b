#pragma once
// Where a car may leave the road: the land beside it, out to a reach beyond where the land
// begins, and not under water. A race ends where the area ends: out-of-bounds volumes lie over
// the ground just outside it. The land itself is closed by walls where its tiles end, so that a
// car driving on in a scene without a race stays on the ground and can come back.
#include <vector>

#include "engine/math/Types.h"
#include "scenes/track/Terrain.h"

namespace kestova::scenes {

class DrivableArea {
public:
    // Metres of land beyond where it begins beside the road (past shoulders, kerbs and rails).
    static constexpr float kReach = 30.0f;
    // How high over the ground the out-of-bounds volumes reach, and how far below it.
    static constexpr float kAboveGround = 4.0f;
    static constexpr float kBelowGround = 2.0f;

    // `water`: the track has a sea, whose surface lies at Terrain::kWaterLevel.
    DrivableArea(const RoadSampler& road, const Terrain& terrain, bool water);

    // The point lies in the area (on the road or on land near enough to it).
    bool Contains(float x, float z) const;

    // A level box along the world axes.
    struct Box {
        engine::Vector3 centre{0.0f};
        engine::Vector3 size{0.0f};
    };
    // Boxes over the land cells of these tiles that lie outside the area and touch it, from under
    // the ground to above it: a car leaving the area enters one of them.
    std::vector<Box> Boundary(const std::vector<Terrain::TileIndex>& tiles) const;
    // Walls along the tiles' outer sides, from under the land to well above it.
    std::vector<Box> Walls(const std::vector<Terrain::TileIndex>& tiles) const;

private:
    bool CellInside(int i, int j) const;

    const RoadSampler& road_;
    const Terrain& terrain_;
    bool water_;
};

}  // namespace kestova::scenes
