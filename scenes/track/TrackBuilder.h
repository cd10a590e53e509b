#pragma once
// Builds a track scene from its definition: the road (track, blocks, lanes) first, then what the
// player sees and hits along it (road surfaces and markings, shoulders, edges, signposts, lamps,
// terrain and scenery), the out-of-bounds volumes, the positioning system and a placeholder
// player car for a scene opened on its own.
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/math/Types.h"
#include "scenes/track/TrackDefinition.h"

namespace engine {
class GameObject;
}
namespace Orrindale::Kestova {
class Track;
}

namespace kestova::scenes {

struct TrackBuildOptions {
    bool road = true;     // blocks and lanes; everything else needs them
    bool visuals = true;  // meshes, colliders, scenery and the out-of-bounds volumes
    bool race = true;     // positioning system and the player's car
    // A look at the road: a camera at chase height above the road this far along it, looking
    // ahead, in front of every other camera.
    std::optional<float> cameraAt = std::nullopt;
};

// Where the player's car starts: on forward lane 1 just behind the start line, facing along it.
struct TrackStart {
    engine::Vector3 position{0.0f};  // on the road surface
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Orrindale::Kestova::Track* track = nullptr;  // the race route
    float laneOffset = 0.0f;                     // metres from the centre line to lane 1, to the right
};

// Makes the player's car of a scene opened on its own and returns its object (null: none made).
// The builder gives the car a route tracker when it has none.
using PlayerCarSpawner = std::function<engine::GameObject*(const TrackStart&)>;

class TrackBuilder {
public:
    // Builds into the active scene. Returns the track, or null (with the reason logged) when a
    // curve of the definition cannot be read.
    static Orrindale::Kestova::Track* Build(const TrackDefinition& definition,
                                            const std::filesystem::path& assetsRoot,
                                            const TrackBuildOptions& options = {});

    // Puts the chosen car into every track scene built from now on, in place of the placeholder
    // (an empty object with a route tracker). An empty spawner restores the placeholder.
    static void SetPlayerCarSpawner(PlayerCarSpawner spawner);
    static TrackStart StartOf(Orrindale::Kestova::Track& track);

    // Names of the objects it makes, for finding them.
    static constexpr const char* kTrackObject = "Track";
    static constexpr const char* kPlayerCarObject = "PlayerCar";
    static constexpr const char* kPositioningObject = "PositioningSystem";
    static constexpr const char* kBoundsObject = "Out of bounds";
    static constexpr const char* kAreaEndObject = "End of the drivable area";  // under kBoundsObject
    static constexpr const char* kLandEndObject = "End of the land";           // walls, tagged obstacles
    static constexpr const char* kCameraObject = "Main Camera";
    // Metres along forward lane 1 where the car starts (the start line is a little further on).
    static constexpr float kStartDistance = 2.0f;
    // Physics layers and tags of what the road is made of; the layer numbers are the ones the
    // balance settings' road and braking-ground masks select.
    static constexpr int kRoadLayer = 8;
    static constexpr int kBrakingGroundLayer = 9;
    static constexpr const char* kObstacleTag = "ResetDriftCollision";
    static constexpr const char* kSignpostTag = "Signpost";
};

}  // namespace kestova::scenes
