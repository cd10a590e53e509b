#pragma once
// The compact description a road block is designed from: a start pose and a row of pieces
// (straights, arcs, S-bends) with gradients, plus the lane layout. kestova-road-author turns it
// into the Bezier text exports of each block's centre line and lanes.
//
//   {
//     "name": "avenue",
//     "start": {"position": [0, 0, 0], "heading": 0, "grade": 0},
//     "laneWidth": 3.5, "lanesPerSide": 2, "median": 1, "smoothness": 8,
//     "blocks": [
//       {"pieces": [{"straight": 120}, {"arc": 90, "radius": 60, "grade": 4}]},
//       {"name": "avenue_chicane", "pieces": [{"sbend": 8, "length": 60}]}
//     ]
//   }
//
// Units are metres and degrees. Heading 0 drives along +z, 90 along +x; a positive arc turns
// right, a positive S-bend shifts the road to the right. Lengths are measured in plan. "grade" is
// the gradient in percent reached at the end of the piece; it changes linearly along the piece,
// so the road has no kinks, and it stays as it is when a piece leaves it out. Lane width, lane
// count, median, smoothness and "reverse" may be set per block and default to the road's values.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Orrindale::Kestova::Authoring {

struct RoadDescription {
    struct Pose {
        glm::dvec3 position{0.0};
        double heading = 0.0;  // degrees, clockwise seen from above, 0 = +z
        double grade = 0.0;    // percent
    };

    enum class PieceType { Straight, Arc, SBend };

    struct Piece {
        PieceType type = PieceType::Straight;
        double length = 0.0;  // straight: plan length; S-bend given by length: plan length along its axis
        double angle = 0.0;   // arc: signed turn in degrees, positive to the right
        double radius = 0.0;  // arc; S-bend given by radius (0 when given by length)
        double offset = 0.0;  // S-bend: signed sideways shift, positive to the right
        std::optional<double> grade;  // percent at the end of the piece
    };

    struct Block {
        std::string name;
        std::vector<Piece> pieces;
        double laneWidth = 3.5;
        int lanesPerSide = 1;  // lanes in each direction
        double median = 0.0;   // gap between the two directions
        std::uint8_t smoothness = 8;
        bool reverse = false;  // write the curves against the driving direction, flagged as reversed

        // Distance from the centre line to the middle of lane `lane` (1 = nearest the centre).
        double LaneOffset(int lane) const { return 0.5 * median + (lane - 0.5) * laneWidth; }
        double HalfWidth() const { return 0.5 * median + lanesPerSide * laneWidth; }
    };

    std::string name;
    Pose start;
    double maxSpan = 20.0;  // longest plan length of one Bezier piece, so sampling stays dense
    std::vector<Block> blocks;

    // Logs an error naming `source` and returns nullopt when the description is not valid.
    static std::optional<RoadDescription> FromJson(const nlohmann::json& json, std::string_view source);
    static std::optional<RoadDescription> Load(const std::filesystem::path& path);
};

}  // namespace Orrindale::Kestova::Authoring
