#pragma once
// A track scene as data (assets/tracks/<id>.json): the road's blocks in driving order, each with
// its centre-line and lane curves, their reverse flags, the traffic speed limit and what stands
// beside the road. The scene builder turns it into blocks, lanes, road meshes, colliders and
// scenery.
//
//   {
//     "id": "harbour_avenue", "name": "Harbour Avenue", "theme": "city",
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
//     ]
//   }
//
// A block's "scenery" overrides the track's field by field (per side too). Curve paths are below
// the assets folder.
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

    std::string id;
    std::string name;
    Theme theme = Theme::Test;
    float distanceChunk = 50.0f;
    engine::Vector3 boundsExpansion{100.0f, 40.0f, 100.0f};
    engine::Vector3 boundsOffset{0.0f, -4.0f, 0.0f};
    std::vector<Block> blocks;

    // Logs an error naming `source` and returns nullopt when the JSON is not a track definition.
    static std::optional<TrackDefinition> FromJson(const nlohmann::json& json, std::string_view source);
    static std::optional<TrackDefinition> Load(const std::filesystem::path& path);

    static std::string_view ThemeName(Theme theme);
};

}  // namespace kestova::scenes
