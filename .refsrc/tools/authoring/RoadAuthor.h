#pragma once
// Builds the Bezier anchors of every block of a road description: the centre line and each lane as
// a parallel offset of it. Blocks are chained, each starting exactly where the previous one ends,
// so the road has no gaps. Arcs become Bezier pieces of at most 30 degrees (the circle is then
// matched to well under a millimetre per 100 m of radius) and no piece is longer than the
// description's maxSpan, so sampling at a fixed smoothness keeps the polyline dense.
//
// Orientation follows the road's lane rules: the centre line and the forward lanes (right of the
// centre line) run in the driving direction; the opposite lanes (left) are written along the centre
// line too, that is against their own traffic, and carry reverseCurve = true. A block described
// with "reverse" is written the other way round and its flags say so, which reads back the same.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "road/data/BezierPoint.h"
#include "tools/authoring/RoadDescription.h"

namespace Orrindale::Kestova::Authoring {

struct AuthoredCurve {
    std::string name;  // file stem: "<block>.centre", "<block>.f1", "<block>.o2", ...
    std::vector<Data::BezierPoint> anchors;
    bool reversed = false;  // the anchors run against the driving direction of the curve's traffic
};

struct AuthoredLane {
    AuthoredCurve curve;
    int lane = 1;  // 1 = nearest the centre line
    bool opposite = false;
    double offset = 0.0;  // signed distance from the centre line, positive to the right
};

struct AuthoredBlock {
    std::string name;
    std::uint8_t smoothness = 8;
    AuthoredCurve centre;
    std::vector<AuthoredLane> lanes;  // forward lanes 1, 2, ... then opposite lanes 1, 2, ...
    RoadDescription::Pose start, end;
    double planLength = 0.0;
};

struct AuthoredRoad {
    std::string name;
    std::vector<AuthoredBlock> blocks;
};

class RoadAuthor {
public:
    // Logs an error and returns nullopt when a piece cannot be built (an arc too tight for the
    // lanes) or a block's lanes would not be told apart by the game's lane assignment (a block
    // too short for its width, or one that ends where it starts).
    static std::optional<AuthoredRoad> Build(const RoadDescription& description);

    // Writes "<curve>.txt" for every curve and "<road>.blocks.json" (the curves of each block with
    // their reverse flags, for the track definition) into `exportDir`.
    static bool WriteExports(const AuthoredRoad& road, const std::filesystem::path& exportDir);
    // Imports every curve at its block's smoothness into "<curve>.json" in `assetDir`.
    static bool WriteAssets(const AuthoredRoad& road, const std::filesystem::path& assetDir);

    static nlohmann::ordered_json Manifest(const AuthoredRoad& road);
};

}  // namespace Orrindale::Kestova::Authoring
