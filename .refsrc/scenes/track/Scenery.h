#pragma once
// What stands beside the road: buildings along city streets, trees and pines, rocks, desert
// plants, street lamps and signposts. Placed from each block's scenery settings with repeatable
// randomness, set on the land, and kept off every part of the road.
#include <vector>

#include "road/Block.h"
#include "scenes/track/RoadGeometry.h"
#include "scenes/track/Terrain.h"
#include "scenes/track/ThemeStyle.h"

namespace kestova::scenes {

class SceneryBuilder {
public:
    SceneryBuilder(const RoadSampler& road, const Terrain& terrain, const ThemeStyle& style, Theme theme)
        : road_(road), terrain_(terrain), style_(style), theme_(theme) {}

    // Buildings, plants and rocks beside one block (merged into a few meshes), its lamps, and one
    // piece per signpost.
    std::vector<MeshPiece> Block(const std::vector<RoadFrame>& frames, const RoadProfile& profile,
                                 const Scenery& scenery, int blockIndex, const std::string& name) const;

private:
    const RoadSampler& road_;
    const Terrain& terrain_;
    const ThemeStyle& style_;
    Theme theme_;
};

}  // namespace kestova::scenes
