#pragma once
// How each kind of track looks: surface colours, the land, the sky and the light.
#include "engine/math/Types.h"
#include "scenes/track/TrackDefinition.h"

namespace kestova::scenes {

struct ThemeStyle {
    engine::Color asphalt;
    engine::Color shoulder;       // loose ground beside the road
    engine::Color marking;        // lane lines
    engine::Color centreMarking;  // the line between the two directions
    engine::Color kerb, sidewalk, wall, rail, rock;
    engine::Color groundNear, groundFar, groundHigh;  // terrain by distance from the road and height
    engine::Color water;
    engine::Color foliage, trunk, signBoard;
    engine::Color skyTop, skyHorizon, skyGround, fog, ambient, sun;
    engine::Vector3 sunDirection;  // the way the light travels
    float fogStart, fogEnd;
    float terrainRelief;   // metres of rolling relief far from the road
    float terrainRise;     // how much the land climbs per metre away from the road
    float sinkBesideRoad;  // how far the land lies under the road beyond its edges

    static const ThemeStyle& For(Theme theme);
};

}  // namespace kestova::scenes
