#pragma once
// A track scene as data (assets/tracks/<id>.json): the road's blocks in driving order, each with
// its centre-line and lane curves, their reverse flags, the traffic speed limit and what stands
// beside the road. The scene builder turns it into blocks, lanes, road meshes, colliders and
// scenery.
//
//   {
//     "id": "harbour_avenue", "name": "Harbour Avenue", "theme": "city", "weather": "clear",
//     "distanceChunk": 50,
//     "bounds": {"expansion": [150, 40, 150], "offset": [0, -4, 0]},
//     "scenery": {"left": {"edge": "kerb", "fill": "buildings"}, "right": {...},
//                 "shoulder": 1.5, "lampSpacing": 40, "signposts": 1},
//     "blocks": [
//       {"name": "harbour_avenue_00", "direction": "curves/harbour_avenue_00.centre.json",
//        "reverse": false,
//        "lanes": [{"curve": "curves/harbour_avenue_00.f1.json", "reverseCurve": false}, ...],
//        "applySpeedLimit": true, "maxTrafficSpeed": 60,
//        "scenery": {"right": {"fill": "trees"}}}
//     ],
//     "traffic": {"traffic": "Traffic/CityTraffic", "density": "Traffic/CityDensity",
//                 "viewDistanceAhead": 200, "viewDistanceBehind": 40, "despawnDistanceAhead": 550,
//                 "despawnDistanceBehind": 200, "speedMultiplier": 1.5, "despawnTimeout": 6,
//                 "poolMin": 1, "poolSize": 12}
//   }
//
// A block's "scenery" overrides the track's field by field (per side too). Curve paths are below
// the assets folder: relative, without "..".
//
// Sane ranges (a value outside one refuses the whole track, with one line naming the file and
// the field): distanceChunk 1 to 1000 m; bounds expansion 0 to 10000 m per axis, offset -10000 to
// 10000 m; shoulder 0 to 20 m; lampSpacing 0 (none) or 5 to 1000 m; signposts a whole number 0 to
// 20; density 0 to 2; traffic distances 0 to 5000 m (the view borders inside the despawn ones),
// speedMultiplier 0 to 20 m per km/h, despawnTimeout 0 to 600 s, pool sizes whole numbers 0 to
// 200, traffic and density asset paths like curve paths; maxTrafficSpeed 0 to 400 km/h; at most 1000 blocks
// of at most 16 lanes; the file at most 16 MiB. The curves are checked when the track is built
// (TrackBuilder::CheckCurves).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Types.h"

namespace kestova::scenes {

// What closes off one side of the road.
enum class Edge { None, Kerb, Guardrail, Wall, Cliff };
// What fills the land beyond it.
enum class Fill { Open, Buildings, Trees, Pines, Rocks, Desert, Water };

enum class Theme { Test, City, Mountain, Desert };
// The sky over the track: clear, a sandstorm that closes the fog in and out, or rain with thunder.
enum class Weather { Clear, Sandstorm, Rain };

struct SideScenery {
    Edge edge = Edge::None;
    Fill fill = Fill::Open;
    float density = 1.0f;  // 0 to 2: how much of the fill stands there
};

struct Scenery {
    SideScenery left, right;
    float shoulder = 2.0f;     // width of loose ground outside each edge line, metres
    float lampSpacing = 0.0f;  // metres between street lamps on the right verge; 0 for none
    int signposts = 0;         // signposts per block, alternating verges
};

struct TrackDefinition {
    static constexpr float kMinDistanceChunk = 1.0f;
    static constexpr float kMaxDistanceChunk = 1000.0f;
    static constexpr float kMaxBounds = 10000.0f;
    static constexpr float kMaxShoulder = 20.0f;
    static constexpr float kMinLampSpacing = 5.0f;
    static constexpr float kMaxLampSpacing = 1000.0f;
    static constexpr int kMaxSignposts = 20;
    static constexpr float kMaxDensity = 2.0f;
    static constexpr float kMaxTrafficSpeed = 400.0f;
    static constexpr std::size_t kMaxBlocks = 1000;
    static constexpr std::size_t kMaxLanes = 16;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    struct Lane {
        std::string curve;
        bool reverseCurve = false;
    };
    struct Block {
        std::string name;
        std::string direction;  // centre-line curve
        bool reverse = false;
        std::vector<Lane> lanes;
        bool applySpeedLimit = false;
        float maxTrafficSpeed = 0.0f;  // km/h
        Scenery scenery;
    };

    // The track's traffic: which cars (a TrackTraffic asset) how far apart (a TrafficDensity asset),
    // where the spawner's borders lie and how many cars the pool makes.
    struct Traffic {
        std::string traffic;
        std::string density;
        float viewDistanceAhead = 200.0f;  // metres from the player
        float viewDistanceBehind = 40.0f;
        float despawnDistanceAhead = 600.0f;
        float despawnDistanceBehind = 200.0f;
        float speedMultiplier = 1.5f;  // spawn distance per km/h of the player's speed
        float despawnTimeout = 6.0f;   // seconds out of view before a car goes
        int poolMin = 1;
        int poolSize = 10;
    };
    static constexpr float kMaxTrafficDistance = 5000.0f;
    static constexpr int kMaxPool = 200;

    std::string source;  // the file (or other source) it was read from, for messages
    std::string id;
    std::string name;
    Theme theme = Theme::Test;
    Weather weather = Weather::Clear;
    float distanceChunk = 50.0f;
    engine::Vector3 boundsExpansion{100.0f, 40.0f, 100.0f};
    engine::Vector3 boundsOffset{0.0f, -4.0f, 0.0f};
    std::vector<Block> blocks;
    std::optional<Traffic> traffic;  // none: a road without traffic

    // Logs an error naming `source` and returns nullopt when the JSON is not a track definition.
    static std::optional<TrackDefinition> FromJson(const nlohmann::json& json, std::string_view source);
    static std::optional<TrackDefinition> Load(const std::filesystem::path& path);

    static std::string_view ThemeName(Theme theme);
};

}  // namespace kestova::scenes
