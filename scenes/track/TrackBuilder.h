#pragma once
// Builds a track scene from its definition: the road (track, blocks, lanes) first, then what the
// player sees and hits along it (road surfaces and markings, shoulders, edges, signposts, lamps,
// terrain and scenery), the out-of-bounds volumes, the positioning system, the traffic (pool and
// an inactive spawner, TrafficBuilder) and a placeholder player car for a scene opened on its own.
#include <filesystem>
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
    // ahead, in front of every other camera (DirectStart::cameraAt for a scene opened directly).
    std::optional<float> cameraAt = std::nullopt;
};

// Where the player's car starts: on forward lane 1 just behind the start line, facing along it.
struct TrackStart {
    engine::Vector3 position{0.0f};  // on the road surface
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Orrindale::Kestova::Track* track = nullptr;  // the race route
    float laneOffset = 0.0f;                     // metres from the centre line to lane 1, to the right
};

// Makes the player's car of a track scene opened on its own: a service on the engine (the scene
// registry provides the game's, PlayerCar::Place). Without one an empty placeholder stands at the
// start for the race controller to replace.
class PlayerCarSpawner {
public:
    virtual ~PlayerCarSpawner() = default;
    // The car's object, or null when none was made. The builder gives it a route tracker when it
    // has none.
    virtual engine::GameObject* Spawn(const TrackStart& start) = 0;
};

class TrackBuilder {
public:
    // Builds into the active scene. Returns the track, or null (with the reason logged once, by
    // CheckCurves) when a curve of the definition cannot carry its road.
    static Orrindale::Kestova::Track* Build(const TrackDefinition& definition,
                                            const std::filesystem::path& assetsRoot,
                                            const TrackBuildOptions& options = {});

    // Reads every curve of the definition and checks that it can carry its road: each centre line
    // and each lane has segments (each at least BezierCurve::kMinRoadSegmentLength long) and two
    // distinct points, and the whole road is at most kMaxRoadLength long. False after one error
    // line naming the file and the field.
    static bool CheckCurves(const TrackDefinition& definition, const std::filesystem::path& assetsRoot);
    static constexpr float kMaxRoadLength = 200000.0f;  // metres
    static TrackStart StartOf(Orrindale::Kestova::Track& track);

    // Names of the objects it makes, for finding them.
    static constexpr const char* kTrackObject = "Track";
    static constexpr const char* kPlayerCarObject = "PlayerCar";
    static constexpr const char* kPositioningObject = "PositioningSystem";
    static constexpr const char* kBoundsObject = "Out of bounds";
    static constexpr const char* kAreaEndObject = "End of the drivable area";  // under kBoundsObject
    static constexpr const char* kLandEndObject = "End of the land";           // walls, tagged obstacles
    static constexpr const char* kCameraObject = "Main Camera";
    static constexpr const char* kRaceObject = "Race";
    static constexpr const char* kRevivePopupObject = "Revive Popup";  // under kRaceObject
    static constexpr const char* kAdvertsObject = "RaceAdverts";
    static constexpr const char* kAdvertUnit = "Adverts/Units/Revive";
    static constexpr const char* kDamageAsset = "Balance/CarDamage";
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
