/*
 * Bakes small road descriptions, given as inline JSON, into centre and lane curves and compares
 * them with geometry worked out independently here. Shape checks go through Author, which reads
 * and builds the road, and then Import, which writes a curve as text and loads it back, so they
 * measure what the game would hold. End poses are compared directly and to a much tighter
 * tolerance. Where the ends of curves are matched, DrivenPoints applies the reversed flag first.
 * The later tests cover the logged errors of refused descriptions, the round trip of anchors
 * through text and whether files reach the disk.
 */
#include "tools/authoring/RoadAuthor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "road/data/BezierCurve.h"
#include "tools/authoring/BezierText.h"

using namespace Orrindale::Kestova::Authoring;
using engine::Vector3;
using Orrindale::Kestova::Data::BezierCurve;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Empty when either reading or building fails; the logged error tells which. The parse flags allow
// comments in the JSON and make malformed text throw, so a typo in a test's JSON shows up as an
// exception and not as a rejected road. "inline" is the source name that the expected error
// messages repeat.
std::optional<AuthoredRoad> Author(const char* json) {
    const std::optional<RoadDescription> description =
        RoadDescription::FromJson(nlohmann::json::parse(json, nullptr, true, true), "inline");
    if (!description) return std::nullopt;
    return RoadAuthor::Build(*description);
}

// What the game will hold: the curve exported as text and imported again.
BezierCurve Import(const AuthoredCurve& curve, std::uint8_t smoothness = 8) {
    BezierCurve imported;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. After a failed load the caller still goes on with the curve.
    EXPECT_TRUE(imported.LoadFromAsset(BezierText::Write(curve.anchors), smoothness)) << curve.name;
    return imported;
}

std::vector<Vector3> Points(const AuthoredCurve& curve) {
    return Import(curve).Points();
}

// Points in driving order, as the game reads a curve with its reverse flag.
std::vector<Vector3> DrivenPoints(const AuthoredCurve& curve) {
    std::vector<Vector3> points = Points(curve);
    if (curve.reversed) std::reverse(points.begin(), points.end());
    return points;
}

glm::dvec2 Plan(const Vector3& v) {
    return {v.x, v.z};
}
// Heading is in radians, 0 looks along +z and grows towards +x. Heading 0 gives (1, 0); a quarter
// turn gives (0, -1), because right of +x is -z.
glm::dvec2 Right(double heading) {
    return {std::cos(heading), -std::sin(heading)};
}

}  // namespace

// Centre line and lanes of a bend are concentric circles: the lanes on the inside of the bend
// follow smaller ones. Right, left and a long bend of several Bezier pieces.
TEST(RoadAuthor, ArcsLieOnConcentricCircles) {
    struct Case {
        double angle;
        double radius;
    };
    for (const Case c : {Case{90, 50}, Case{-90, 50}, Case{200, 30}, Case{-35, 400}}) {
        // The text passes through fmt, so each brace of the JSON itself is doubled and the single
        // pairs take the angle and the radius.
        const std::string json = fmt::format(R"({{
            "name": "bend", "start": {{"position": [10, 2, -5], "heading": 30}},
            "laneWidth": 3.5, "lanesPerSide": 2, "median": 1,
            "blocks": [{{"pieces": [{{"arc": {}, "radius": {}}}]}}]}})",
                                             c.angle, c.radius);
        const std::optional<AuthoredRoad> road = Author(json.c_str());
        ASSERT_TRUE(road.has_value()) << c.angle;
        const AuthoredBlock& block = road->blocks.at(0);
        const double heading = 30.0 * kPi / 180.0;
        const double turn = c.angle > 0 ? 1.0 : -1.0;
        // The circle's centre lies one radius to the right of the start for a right-hand bend and
        // to the left for a left-hand one. For 90 degrees at radius 50 and heading 30, Right is
        // (0.866, -0.5) and the centre about (53.3, -30).
        const glm::dvec2 centre = glm::dvec2(10, -5) + Right(heading) * (turn * c.radius);

        auto expectOnCircle = [&](const AuthoredCurve& curve, double radius) {
            const BezierCurve imported = Import(curve);
            for (const Vector3& p : imported.Points()) {
                // The tolerance grows with the radius because both the float coordinates and the
                // Bezier fit get coarser with size: 1.1 mm at radius 50, 1.8 mm at 400.
                EXPECT_NEAR(glm::length(Plan(p) - centre), radius, 1e-3 + 2e-6 * radius) << curve.name;
                EXPECT_NEAR(p.y, 2.0f, 1e-5f) << curve.name;
            }
            // As long as that many equal chords of the circle.
            const double chord =
                2.0 * radius * std::sin(std::abs(c.angle) * kPi / 180.0 / (2.0 * imported.Count()));
            // Checks the spacing as well as the length. With the same ends and the same number of
            // chords, unevenly spread points on the circle would add up to a shorter line.
            EXPECT_NEAR(imported.Length(), imported.Count() * chord, 2e-3 + 1e-5 * imported.Length())
                << curve.name;
        };
        expectOnCircle(block.centre, c.radius);
        ASSERT_EQ(block.lanes.size(), 4u);
        for (const AuthoredLane& lane : block.lanes) {
            // Half the median plus the distance to the middle of the lane, with lanes numbered
            // from 1 outwards: 0.5 + 1.75 = 2.25 for lane 1 and 0.5 + 5.25 = 5.75 for lane 2.
            const double offset = 0.5 + (lane.lane - 0.5) * 3.5;
            EXPECT_DOUBLE_EQ(std::abs(lane.offset), offset);
            // Forward lanes are right of the centre line: inside a right-hand bend.
            const bool inside = lane.opposite == (c.angle < 0);
            expectOnCircle(lane.curve, inside ? c.radius - offset : c.radius + offset);
        }
        const double endHeading = heading + c.angle * kPi / 180.0;
        // The heading is expected unwrapped: the 200 degree bend ends at 230, not at -130.
        EXPECT_NEAR(block.end.heading, 30.0 + c.angle, 1e-9);
        // The same circle centre seen from the far end: stepping back from it against the end
        // heading's right vector gives the end point.
        const glm::dvec2 end = centre - Right(endHeading) * (turn * c.radius);
        EXPECT_NEAR(block.end.position.x, end.x, 1e-9);
        EXPECT_NEAR(block.end.position.z, end.y, 1e-9);
    }
}

// A straight whose gradient goes from 0 to 10 % rises along a parabola, s^2 / 2000 over 100 m,
// and its lanes run level with it at the right distance across.
TEST(RoadAuthor, GradeChangesSmoothlyAndLanesStayBeside) {
    // No start is given, so the road is expected to run from the origin along +z, which lets z
    // stand for the distance driven. The second piece names no grade and must keep the 10 %
    // reached by the first.
    const std::optional<AuthoredRoad> road = Author(R"({
        "name": "ramp", "laneWidth": 3, "lanesPerSide": 2,
        "blocks": [{"pieces": [{"straight": 100, "grade": 10}, {"straight": 40}]}]})");
    ASSERT_TRUE(road.has_value());
    const AuthoredBlock& block = road->blocks[0];
    // The slope s / 1000 reaches 0.1 at 100 m, where the height is 5. The constant gradient then
    // adds 0.1 * 40 = 4, hence the end height of 9 below.
    auto height = [](double s) { return s <= 100 ? s * s / 2000.0 : 5.0 + 0.1 * (s - 100.0); };
    for (const Vector3& p : Points(block.centre)) {
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        EXPECT_NEAR(p.y, height(p.z), 2e-4);
    }
    EXPECT_NEAR(block.end.position.y, 9.0, 1e-9);
    EXPECT_NEAR(block.end.grade, 10.0, 1e-9);
    const std::vector<Vector3> centre = Points(block.centre);
    for (const AuthoredLane& lane : block.lanes) {
        // Stored order is wanted here, not driving order: opposite lanes carry the reversed flag,
        // but their points still run along with the centre line, so index i means the same place
        // on both.
        const std::vector<Vector3> points = Points(lane.curve);
        ASSERT_EQ(points.size(), centre.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The offset is signed, positive to the right, which at heading 0 is +x.
            EXPECT_NEAR(points[i].x - centre[i].x, lane.offset, 1e-5);
            EXPECT_NEAR(points[i].y, centre[i].y, 1e-5f);
            EXPECT_NEAR(points[i].z, centre[i].z, 1e-4f);
        }
    }
}

// An S-bend shifts the road sideways and leaves it on its old heading; each half is an arc.
TEST(RoadAuthor, SBendShiftsTheRoadOnTwoArcs) {
    struct Case {
        const char* piece;
        double offset;
        double length;  // 0: derived from the radius
        double radius;  // 0: derived from the length
    };
    for (const Case c : {Case{R"({"sbend": 8, "length": 60})", 8, 60, 0},
                         Case{R"({"sbend": -6, "radius": 120})", -6, 0, 120}}) {
        const std::string json =
            fmt::format(R"({{"name": "chicane", "blocks": [{{"pieces": [{}]}}]}})", c.piece);
        const std::optional<AuthoredRoad> road = Author(json.c_str());
        ASSERT_TRUE(road.has_value()) << c.piece;
        const AuthoredBlock& block = road->blocks[0];
        const double shift = std::abs(c.offset);
        // Two mirrored arcs of sweep a and radius r give a shift of 2r(1 - cos a) and a length of
        // 2r sin a. Their ratio is tan(a / 2), which yields the sweep from the length; the first
        // formula alone yields it from the radius.
        const double sweep =
            c.radius > 0 ? std::acos(1 - shift / (2 * c.radius)) : 2 * std::atan(shift / c.length);
        // For a shift of 8 over 60 m the sweep is about 0.265 and the radius about 114.5. For a
        // shift of 6 at radius 120 the sweep is about 0.224 and the length about 53.3.
        const double radius = c.radius > 0 ? c.radius : c.length / (2 * std::sin(sweep));
        const double length = 2 * radius * std::sin(sweep);
        EXPECT_NEAR(block.end.position.x, c.offset, 1e-9) << c.piece;
        EXPECT_NEAR(block.end.position.z, length, 1e-9) << c.piece;
        EXPECT_NEAR(block.end.heading, 0.0, 1e-9) << c.piece;

        const double side = c.offset > 0 ? 1 : -1;
        // The first arc turns towards the shift, so its centre lies on that side of the start. The
        // second turns back, so its centre lies on the other side of the end: (114.5, 0) and
        // (-106.5, 60) in the first case.
        const glm::dvec2 first(side * radius, 0.0);
        const glm::dvec2 second(c.offset - side * radius, length);
        for (const Vector3& p : Points(block.centre)) {
            const glm::dvec2 q = Plan(p);
            // The arcs are equal and meet halfway along, so z alone tells which circle a point
            // belongs to.
            const glm::dvec2 around = q.y < length / 2 ? first : second;
            EXPECT_NEAR(glm::length(q - around), radius, 2e-3) << c.piece << " at z " << q.y;
        }
    }
}

// Blocks are chained: every curve of a block begins exactly where the same curve of the previous
// block ended, whatever turn, grade or reversal lies between.
TEST(RoadAuthor, ChainedBlocksLeaveNoGaps) {
    // The middle block is written backwards, so both joints pair a curve stored forwards with one
    // stored the other way round.
    const std::optional<AuthoredRoad> road = Author(R"({
        "name": "chain", "start": {"position": [3, 1, 4], "heading": -20, "grade": 2},
        "lanesPerSide": 2, "laneWidth": 3.25,
        "blocks": [
            {"pieces": [{"straight": 55}, {"arc": 60, "radius": 70, "grade": -3}]},
            {"reverse": true, "pieces": [{"sbend": -5, "length": 45}]},
            {"pieces": [{"arc": -120, "radius": 35, "grade": 6}, {"straight": 12.5}]}
        ]})");
    ASSERT_TRUE(road.has_value());
    ASSERT_EQ(road->blocks.size(), 3u);
    for (std::size_t b = 1; b < road->blocks.size(); ++b) {
        const AuthoredBlock& before = road->blocks[b - 1];
        const AuthoredBlock& after = road->blocks[b];
        // Exact equality on the imported floats: a joint that differs in the last bit already
        // counts as a gap. Driving order is needed because the stored order of block 1 is the
        // opposite.
        EXPECT_EQ(DrivenPoints(before.centre).back(), DrivenPoints(after.centre).front()) << b;
        ASSERT_EQ(before.lanes.size(), after.lanes.size());
        for (std::size_t l = 0; l < after.lanes.size(); ++l) {
            // Opposite lanes are driven the other way: their traffic leaves `after` into `before`.
            const std::vector<Vector3> a = DrivenPoints(before.lanes[l].curve);
            const std::vector<Vector3> c = DrivenPoints(after.lanes[l].curve);
            if (after.lanes[l].opposite) {
                EXPECT_EQ(c.back(), a.front()) << after.lanes[l].curve.name;
            } else {
                EXPECT_EQ(a.back(), c.front()) << after.lanes[l].curve.name;
            }
        }
        // The poses must be handed on unchanged from block to block, so they too are compared
        // without a tolerance.
        EXPECT_EQ(before.end.position, after.start.position);
        EXPECT_EQ(before.end.heading, after.start.heading);
        EXPECT_EQ(before.end.grade, after.start.grade);
    }
}

// Read with its flags, a lane runs in its own driving direction; a block written backwards
// ("reverse") reads back as the same road.
TEST(RoadAuthor, LanesReadInDrivingOrderAndReversalIsInvisible) {
    // The pieces end at grade 0, the grade the first block starts with. Otherwise the second block
    // would start on a different slope and could not match the first by a turn and a shift alone.
    const char* pieces = R"("pieces": [{"straight": 30, "grade": 3}, {"arc": 75, "radius": 45, "grade": 0}])";
    // The pieces go in as an argument, so their single braces are not read by fmt. The temporary
    // string lives until the whole statement ends, which covers the call that parses it.
    const std::optional<AuthoredRoad> road = Author(
        fmt::format(
            R"({{"name": "r", "lanesPerSide": 2, "blocks": [{{"name": "a", {0}}}, {{"name": "b", "reverse": true, {0}}}]}})",
            pieces)
            .c_str());
    ASSERT_TRUE(road.has_value());
    const AuthoredBlock& plain = road->blocks[0];
    // The second block starts where the first ends; compare shapes relative to each block's start.
    const AuthoredBlock& reversed = road->blocks[1];

    EXPECT_FALSE(plain.centre.reversed);
    EXPECT_TRUE(reversed.centre.reversed);
    const std::vector<Vector3> centre = DrivenPoints(plain.centre);
    // The bend turns the road by 75 degrees, so each traffic direction is compared with the centre
    // line's direction at the end where it enters.
    const Vector3 startDirection = centre[1] - centre[0];
    const Vector3 endDirection = centre.back() - centre[centre.size() - 2];
    for (std::size_t l = 0; l < plain.lanes.size(); ++l) {
        const AuthoredLane& lane = plain.lanes[l];
        // The flag depends on two things: a forward lane needs it in a block written backwards, an
        // opposite lane in one written forwards. In the other two combinations the stored order is
        // already the driving order.
        EXPECT_EQ(lane.curve.reversed, lane.opposite) << lane.curve.name;
        EXPECT_EQ(reversed.lanes[l].curve.reversed, !lane.opposite) << lane.curve.name;
        const std::vector<Vector3> driven = DrivenPoints(lane.curve);
        const Vector3 first = driven[1] - driven[0];
        // Forward traffic enters with the centre line; opposite traffic enters at its far end.
        if (lane.opposite) {
            EXPECT_LT(glm::dot(first, endDirection), 0.0f) << lane.curve.name;
            EXPECT_LT(glm::length(driven.front() - centre.back()),
                      glm::length(driven.front() - centre.front()));
        } else {
            EXPECT_GT(glm::dot(first, startDirection), 0.0f) << lane.curve.name;
        }
    }

    // Same road, read through the flags, up to the rigid move from block a's start to block b's.
    const double turn = (reversed.start.heading - plain.start.heading) * kPi / 180.0;
    auto relative = [](const std::vector<Vector3>& points, const RoadDescription::Pose& start,
                       double rotate) {
        std::vector<glm::dvec3> out;
        for (const Vector3& p : points) {
            const glm::dvec3 d = glm::dvec3(p) - start.position;
            // Turns the block's start heading back to +z: a step (sin r, cos r) along heading r
            // becomes (0, 1). Height is left alone, since the blocks differ in heading and
            // position but not in tilt.
            out.push_back({d.x * std::cos(rotate) - d.z * std::sin(rotate), d.y,
                           d.x * std::sin(rotate) + d.z * std::cos(rotate)});
        }
        return out;
    };
    auto expectSameShape = [&](const AuthoredCurve& a, const AuthoredCurve& b) {
        const std::vector<glm::dvec3> pa = relative(DrivenPoints(a), plain.start, 0.0);
        const std::vector<glm::dvec3> pb = relative(DrivenPoints(b), reversed.start, turn);
        // A fatal failure leaves just this lambda, so the remaining curves are still compared. It
        // also keeps the loop below from indexing past the shorter list.
        ASSERT_EQ(pa.size(), pb.size());
        for (std::size_t i = 0; i < pa.size(); ++i)
            EXPECT_LT(glm::length(pa[i] - pb[i]), 1e-3) << a.name << " " << i;
    };
    expectSameShape(plain.centre, reversed.centre);
    for (std::size_t l = 0; l < plain.lanes.size(); ++l)
        expectSameShape(plain.lanes[l].curve, reversed.lanes[l].curve);

    // The game's lane assignment: forward lanes are those beginning nearest the centre line's
    // start, opposite lanes those beginning nearest its end, lane 1 first on each side.
    for (const AuthoredBlock* block : {&plain, &reversed}) {
        const std::vector<Vector3> line = DrivenPoints(block->centre);
        struct Record {
            int index;
            float distance1, distance2;
        };
        std::vector<Record> records;
        for (std::size_t l = 0; l < block->lanes.size(); ++l) {
            const Vector3 p = DrivenPoints(block->lanes[l].curve).front();
            // Squared distances are enough, as they are used for ordering and nothing else.
            records.push_back({static_cast<int>(l), glm::dot(line.front() - p, line.front() - p),
                               glm::dot(line.back() - p, line.back() - p)});
        }
        std::sort(records.begin(), records.end(), [](auto& a, auto& b) { return a.distance1 < b.distance1; });
        // The two opposite lanes begin at the far end of the block, so the two nearest records
        // must be the forward lanes, inner one first.
        EXPECT_EQ(block->lanes[records[0].index].curve.name, block->name + ".f1");
        EXPECT_EQ(block->lanes[records[1].index].curve.name, block->name + ".f2");
        // Sorting again by the distance to the line's end brings the opposite lanes to the front,
        // again with the inner one first.
        std::sort(records.begin(), records.end(), [](auto& a, auto& b) { return a.distance2 < b.distance2; });
        EXPECT_EQ(block->lanes[records[0].index].curve.name, block->name + ".o1");
        EXPECT_EQ(block->lanes[records[1].index].curve.name, block->name + ".o2");
    }

    const nlohmann::ordered_json manifest = RoadAuthor::Manifest(*road);
    EXPECT_EQ(manifest["blocks"][1]["reverse"], true);
    // The lane order in the manifest matters here: with two lanes per side, entry 2 is the first
    // opposite lane. In a block written forwards it carries the reverse flag, while entry 0 does
    // not.
    EXPECT_EQ(manifest["blocks"][0]["lanes"][2]["curve"], "curves/a.o1.json");
    EXPECT_EQ(manifest["blocks"][0]["lanes"][2]["reverseCurve"], true);
    EXPECT_EQ(manifest["blocks"][0]["lanes"][0]["reverseCurve"], false);
}

// Some limits follow from geometry. An S-bend of two arcs up to a quarter turn shifts by less than
// twice its radius, so 30 fails at radius 10. A bend of radius 7 leaves nothing on the inside of a
// road 14 m wide. A full circle ends where it starts, so forward and opposite lanes could not be
// sorted by their beginnings.
TEST(RoadAuthor, RejectsWhatCannotBeBuilt) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The lane count 4294967298 is 2^32 + 2. Cut to 32 bits it would become 2 and pass, so the
    // range has to be checked before the number is narrowed.
    const Case cases[] = {
        {R"({"name": "r", "blocks": [{"pieces": [{"arc": 90}]}]})",
         "Road description inline: block 0 piece 0: an arc needs a \"radius\""},
        {R"({"name": "r", "blocks": [{"pieces": [{"arc": 90, "radus": 30}]}]})",
         "Road description inline: block 0 piece 0: unknown key \"radus\""},
        {R"({"name": "r", "blocks": [{"pieces": [{"straight": 10, "arc": 90, "radius": 30}]}]})",
         "Road description inline: block 0 piece 0 must be one of \"straight\", \"arc\" or \"sbend\""},
        {R"({"name": "r", "blocks": [{"pieces": [{"straight": -10}]}]})",
         "Road description inline: block 0 piece 0 straight must be positive"},
        {R"({"name": "r", "blocks": [{"pieces": [{"sbend": 30, "radius": 10}]}]})",
         "Road description inline: block 0 piece 0: an S-bend of radius 10 shifts the road by less than 20"},
        {R"({"name": "r", "blocks": [{"pieces": [{"sbend": 3, "radius": 10, "length": 20}]}]})",
         "Road description inline: block 0 piece 0: an S-bend needs either a \"length\" or a \"radius\""},
        {R"({"name": "r", "lanesPerSide": 0, "blocks": [{"pieces": [{"straight": 10}]}]})",
         "Road description inline: road lanesPerSide must be 1 to 4"},
        // The largest unsigned number wraps round to -1 as a signed one; it must not pass as that.
        {R"({"name": "r", "smoothness": 18446744073709551615, "blocks": [{"pieces": [{"straight": 10}]}]})",
         "Road description inline: road smoothness must be 1 to 255"},
        {R"({"name": "r", "lanesPerSide": 4294967298, "blocks": [{"pieces": [{"straight": 10}]}]})",
         "Road description inline: road lanesPerSide must be 1 to 4"},
        {R"({"name": "r", "blocks": [{"name": "x", "pieces": [{"straight": 10}]}, {"name": "x", "pieces": [{"straight": 10}]}]})",
         "Road description inline: block 1: the name \"x\" is used twice"},
        {R"({"name": "r/../x", "blocks": [{"pieces": [{"straight": 10}]}]})",
         "Road description inline: name \"r/../x\" may only hold letters, digits, '_' and '-'"},
        {R"({"name": "r", "blocks": []})", "Road description inline: \"blocks\" must be a non-empty array"},
        {R"({"name": "r", "lanesPerSide": 2, "blocks": [{"pieces": [{"arc": 90, "radius": 7}]}]})",
         "Road r: block r_00 piece 0: a radius of 7.00 m is too tight for a road 14.00 m wide"},
        {R"({"name": "r", "lanesPerSide": 2, "blocks": [{"pieces": [{"straight": 2}]}]})",
         "Road r: block r_00: its lanes cannot be told apart by where they begin; make it longer than the "
         "road is "
         "wide and do not let it end where it starts"},
        {R"({"name": "r", "blocks": [{"pieces": [{"arc": 360, "radius": 30}]}]})",
         "Road r: block r_00: its lanes cannot be told apart by where they begin; make it longer than the "
         "road is "
         "wide and do not let it end where it starts"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so an error left from an earlier one cannot satisfy the
        // check.
        engine::LogCapture capture;
        EXPECT_FALSE(Author(c.json).has_value()) << c.json;
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, c.error))
            << c.json << "\n"
            << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
    }
}

// Values such as 0.1 and 1/3 have no exact binary form and others have large exponents, so the
// text must keep enough digits for each float to come back bit for bit, apart from the sign of
// zero.
TEST(BezierText, ImportGivesTheAnchorsBackExactly) {
    const std::vector<Orrindale::Kestova::Data::BezierPoint> anchors = {
        {{0.1f, -0.0f, 1e-7f}, {-123.456f, 7.0f, 3.4e12f}, {1.0f / 3.0f, 2.5f, -0.0f}},
        {{1e-30f, 65504.0f, -9.87654321f}, {0.0f, 0.0f, 0.0f}, {5.0f, -5.0f, 1e30f}},
    };
    BezierCurve curve;
    ASSERT_TRUE(curve.LoadFromAsset(BezierText::Write(anchors), 3));
    EXPECT_EQ(curve.BezierPoints(), anchors);
    // As floats, -0 and 0 are equal, so the comparison above cannot notice the sign. It is looked
    // for in the text instead, with the comma so that a number such as -0.5 does not match.
    EXPECT_EQ(BezierText::Write(anchors).find("-0,"), std::string::npos);
}

// A description the game could not drive (here a road running past the curves' coordinate range)
// bakes no asset, so the tool never writes what the game refuses.
TEST(RoadAuthorAssets, ARoadTheGameWouldRefuseIsNotWritten) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "road_author_refused";
    // Files left by an aborted run would make the existence check below pass or fail wrongly.
    std::filesystem::remove_all(dir);
    struct Case {
        const char* json;
        bool written;
    };
    const Case cases[] = {
        {R"({"name": "far", "blocks": [{"pieces": [{"straight": 200000}]}]})", false},
        {R"({"name": "near", "blocks": [{"pieces": [{"straight": 200}]}]})", true},
    };
    for (const Case& c : cases) {
        const std::optional<AuthoredRoad> road = Author(c.json);
        // Both roads must build: the 200 km straight is a valid description, and its refusal is
        // expected when the assets are written.
        ASSERT_TRUE(road.has_value()) << c.json;
        // Starts after the build, so the errors examined below come from writing the assets.
        engine::LogCapture log;
        EXPECT_EQ(RoadAuthor::WriteAssets(*road, dir), c.written) << c.json;
        EXPECT_EQ(std::filesystem::exists(dir / (road->blocks.front().centre.name + ".json")), c.written)
            << c.json;
        if (!c.written) {
            const std::vector<std::string> errors = log.Messages(engine::LogType::Error);
            // Fatal, because taking the last element of an empty list is undefined.
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors.back().find("the game would refuse the asset"), std::string::npos)
                << errors.back();
        }
    }
    std::filesystem::remove_all(dir);
}
