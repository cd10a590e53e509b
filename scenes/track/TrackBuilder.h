#pragma once
// Builds a track scene from its definition: the road (track, blocks, lanes) first, then what the
// player sees and hits along it (road surfaces and markings, shoulders, edges, signposts, lamps,
// terrain and scenery), the out-of-bounds volumes, the positioning system and a placeholder
// player car for a scene opened on its own.
#include <filesystem>

#include "scenes/track/TrackDefinition.h"

namespace engine {
class GameObject;
}
namespace Orrindale::Kestova {
class Track;
}

namespace kestova::scenes {

struct TrackBuildOptions {
    bool road = true;  // blocks and lanes; everything else needs them
    bool visuals = true;  // meshes, colliders and scenery
    bool race = true;  // positioning system and placeholder car
};

class TrackBuilder {
public:
    // Builds into the active scene. Returns the track, or null (with the reason logged) when a
    // curve of the definition cannot be read.
    static Orrindale::Kestova::Track* Build(const TrackDefinition& definition, const std::filesystem::path& assetsRoot,
                                            const TrackBuildOptions& options = {});

    // Names of the objects it makes, for finding them.
    static constexpr const char* kTrackObject = "Track";
    static constexpr const char* kPlayerCarObject = "PlayerCar";
    // Physics layers and tags of what the road is made of; the layer numbers are the ones the
    // balance settings' road and braking-ground masks select.
    static constexpr int kRoadLayer = 8;
    static constexpr int kBrakingGroundLayer = 9;
    static constexpr const char* kObstacleTag = "ResetDriftCollision";
    static constexpr const char* kSignpostTag = "Signpost";
};

}  // namespace kestova::scenes
