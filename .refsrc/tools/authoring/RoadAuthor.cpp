/*
 * Lays out a road from its description as cubic Bezier curves, one for the centre line and one for
 * each lane, and writes them out. Build carries position, heading, height and gradient from piece
 * to piece and from block to block, so each starts exactly where the last one ended. A piece
 * becomes straights and arcs, these are cut into short spans, and the spans are turned into
 * anchors once per lateral offset. The writers save the result either as text exports with a
 * manifest or as game assets that have passed through the same text. Geometry stays in double
 * precision until the anchors are made.
 */
#include "tools/authoring/RoadAuthor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "road/data/BezierCurve.h"
#include "tools/authoring/BezierText.h"
#include "tools/authoring/CurveImport.h"

namespace Orrindale::Kestova::Authoring {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest turn one Bezier may cover, 30 degrees, because a cubic only approximates a circle
// and drifts from it as the angle grows. A 90 degree arc therefore takes at least three spans.
constexpr double kMaxSweep = kPi / 6.0;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

// Plan vectors are (x, z); heading 0 is +z and grows towards +x.
glm::dvec2 Forward(double heading) {
    return {std::sin(heading), std::cos(heading)};
}
// Forward turned a quarter towards +x: at heading 0 it is (1, 0), at 90 degrees (0, -1). Positive
// offsets and positive turns both go this way.
glm::dvec2 Right(double heading) {
    return {std::cos(heading), -std::sin(heading)};
}

// The heading is in radians and is not wrapped, so it keeps adding up over several turns.
struct PlanPose {
    glm::dvec2 position{0.0};
    double heading = 0.0;
};

// One Bezier piece of the centre line: a straight or an arc of constant radius.
struct Span {
    PlanPose start, end;
    double sweep = 0.0;         // signed turn, radians; 0 for a straight
    double radius = 0.0;        // arcs only
    double length = 0.0;        // plan length of the centre line
    double y0 = 0.0, y1 = 0.0;  // elevation at both ends
    double g0 = 0.0, g1 = 0.0;  // gradient (rise over run) at both ends
};

// Moves a pose along a straight or around an arc. An arc turns about a centre on its inner side:
// from (0, 0) at heading 0 with radius 10 and a sweep of +90 degrees, the centre is (10, 0) and
// the end (10, 10). The exact comparison with zero works because a straight is given a literal
// zero sweep.
PlanPose Advance(const PlanPose& from, double sweep, double radius, double length) {
    if (sweep == 0.0) return {from.position + Forward(from.heading) * length, from.heading};
    const double side = sweep > 0.0 ? radius : -radius;
    const glm::dvec2 centre = from.position + Right(from.heading) * side;
    const double heading = from.heading + sweep;
    return {centre - Right(heading) * side, heading};
}

// The plan shape of a piece before it is cut into spans. The sweep is signed, positive to the
// right; radius and length are not.
struct Primitive {
    double sweep = 0.0;
    double radius = 0.0;
    double length = 0.0;
};

std::vector<Primitive> Primitives(const RoadDescription::Piece& piece) {
    using Type = RoadDescription::PieceType;
    switch (piece.type) {
        case Type::Straight:
            return {{0.0, 0.0, piece.length}};
        case Type::Arc: {
            const double sweep = Radians(piece.angle);
            return {{sweep, piece.radius, piece.radius * std::abs(sweep)}};
        }
        case Type::SBend: {
            // Two opposite arcs of one radius: shift 2R(1 - cos a), advance 2R sin a.
            const double shift = std::abs(piece.offset);
            double sweep = 0.0, radius = piece.radius;
            if (radius > 0.0) {
                // Solves the shift formula for the angle: radius 10 and shift 10 give acos(0.5),
                // so 60 degrees each way and an advance of 17.32. The shift may be at most four
                // radii, where the argument reaches -1.
                sweep = std::acos(1.0 - shift / (2.0 * radius));
            } else {
                // Without a radius the length decides. Shift over advance is tan(a / 2), so length
                // 40 and shift 4 give a = 2 atan(0.1), about 11.42 degrees, and a radius of about
                // 101.
                sweep = 2.0 * std::atan(shift / piece.length);
                radius = piece.length / (2.0 * std::sin(sweep));
            }
            if (piece.offset < 0.0) sweep = -sweep;
            // The second arc undoes the turn of the first, so the piece ends parallel to how it
            // began. The sign of the offset picks the side of the first turn.
            return {{sweep, radius, radius * std::abs(sweep)}, {-sweep, radius, radius * std::abs(sweep)}};
        }
    }
    return {};
}

// Returns the four control points of one span, moved sideways by the offset, positive to the
// right. Both ends shift along their own normals, so neighbouring spans with the same offset still
// meet.
std::array<glm::dvec3, 4> SpanBezier(const Span& span, double offset) {
    const glm::dvec2 p0 = span.start.position + Right(span.start.heading) * offset;
    const glm::dvec2 p3 = span.end.position + Right(span.end.heading) * offset;
    // On a straight, handles of a third of the length make the curve run evenly along it.
    double handle = span.length / 3.0;
    if (span.sweep != 0.0) {
        // A lane on the inside of a bend follows a smaller circle through the same angle.
        const double radius = span.radius - (span.sweep > 0.0 ? offset : -offset);
        // The usual handle length for a circular arc. For 30 degrees at radius 60 it is about
        // 10.53 m on the centre line. At offset +5 a right-hand bend uses radius 55 instead and a
        // left-hand bend 65.
        handle = 4.0 / 3.0 * std::tan(std::abs(span.sweep) / 4.0) * radius;
    }
    const glm::dvec2 p1 = p0 + Forward(span.start.heading) * handle;
    const glm::dvec2 p2 = p3 - Forward(span.end.heading) * handle;
    // Every offset shares the centre line's height handles, so a lane is level with the centre
    // line across the road at every parameter.
    const double h1 = span.y0 + span.g0 * span.length / 3.0;
    // Each height handle lies a third of the span from its end, along the gradient there. With
    // length 30 and a gradient rising from 0 to 0.02, the end height is 0.3 and the handles are 0
    // and 0.1, which reproduces the parabola Build computes.
    const double h2 = span.y1 - span.g1 * span.length / 3.0;
    // The second component of a plan vector is z, so it goes last and the height takes the middle
    // place.
    return {glm::dvec3(p0.x, span.y0, p0.y), glm::dvec3(p1.x, h1, p1.y), glm::dvec3(p2.x, h2, p2.y),
            glm::dvec3(p3.x, span.y1, p3.y)};
}

engine::Vector3 ToFloat(const glm::dvec3& v) {
    return engine::Vector3(v);
}

// Joins n spans into n + 1 anchors. An inner anchor takes its incoming handle from the span before
// it and its outgoing one from the span after it. The list must not be empty, as its first and
// last entries are read directly.
std::vector<Data::BezierPoint> Anchors(const std::vector<Span>& spans, double offset) {
    std::vector<std::array<glm::dvec3, 4>> beziers;
    beziers.reserve(spans.size());
    for (const Span& span : spans) beziers.push_back(SpanBezier(span, offset));

    std::vector<Data::BezierPoint> anchors(spans.size() + 1);
    const auto& first = beziers.front();
    // Nothing leads into the first anchor, so its incoming handle is the outgoing one mirrored
    // through the position: 2p - h. The last anchor gets its outgoing handle the same way.
    anchors.front() = {ToFloat(first[0]), ToFloat(2.0 * first[0] - first[1]), ToFloat(first[1])};
    for (std::size_t i = 1; i < beziers.size(); ++i)
        anchors[i] = {ToFloat(beziers[i][0]), ToFloat(beziers[i - 1][2]), ToFloat(beziers[i][1])};
    const auto& last = beziers.back();
    anchors.back() = {ToFloat(last[3]), ToFloat(last[2]), ToFloat(2.0 * last[3] - last[2])};
    return anchors;
}

// Flipping the order alone would leave each anchor's handles pointing the wrong way. With the
// handles swapped as well, the same curve is traced backwards.
std::vector<Data::BezierPoint> Reversed(std::vector<Data::BezierPoint> anchors) {
    std::reverse(anchors.begin(), anchors.end());
    for (Data::BezierPoint& a : anchors) std::swap(a.leftHandler, a.rightHandler);
    return anchors;
}

// Where the curve begins once its reversed flag is applied, which for a reversed curve is the last
// stored anchor.
engine::Vector3 LogicalStart(const AuthoredCurve& curve) {
    return curve.reversed ? curve.anchors.back().controlPoint : curve.anchors.front().controlPoint;
}

engine::Vector3 LogicalEnd(const AuthoredCurve& curve) {
    return curve.reversed ? curve.anchors.front().controlPoint : curve.anchors.back().controlPoint;
}

// The squared distance is enough for comparing and needs no square root.
float Distance2(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

// The game assigns lanes to sides by where they begin: forward lanes nearest the centre line's
// start, opposite lanes nearest its end, lane 1 nearest of all. The authored intent must come out
// of that unambiguously, ties included.
bool SidesAreUnambiguous(const AuthoredBlock& block) {
    const engine::Vector3 start = LogicalStart(block.centre);
    const engine::Vector3 end = LogicalEnd(block.centre);
    // Tests one direction: its lanes must begin at growing distances from the reference point, and
    // all of them nearer than any lane of the other direction. On a straight 100 m block with
    // lanes at 2 and 6 m, the squared distances are 4 and 36, and the other side's nearest is
    // 10004.
    auto check = [&](bool opposite) {
        const engine::Vector3& from = opposite ? end : start;
        // Below any squared distance, so a first lane that begins right at the reference point
        // still passes.
        float previous = -1.0f;
        float nearestOther = std::numeric_limits<float>::infinity();
        for (const AuthoredLane& lane : block.lanes) {
            const float d = Distance2(from, LogicalStart(lane.curve));
            if (lane.opposite != opposite) {
                nearestOther = std::min(nearestOther, d);
            } else {
                // Written as a negation so that a distance that is not a number is refused too, as
                // are ties.
                if (!(d > previous)) return false;  // lanes listed 1, 2, ... must begin ever further out
                previous = d;
            }
        }
        // By now this is the distance of the side's outermost lane, so one comparison covers all
        // its lanes.
        return previous < nearestOther;
    };
    return check(false) && check(true);
}

nlohmann::ordered_json PoseJson(const RoadDescription::Pose& pose) {
    // Rounds to three decimals. Adding 0.0 turns a negative zero into a plain one, so -0.0002 is
    // written as 0.0 and not as -0.0.
    auto mm = [](double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; };
    return {{"position", {mm(pose.position.x), mm(pose.position.y), mm(pose.position.z)}},
            {"heading", mm(pose.heading)},
            {"grade", mm(pose.grade)}};
}

// Must match the file name WriteAssets gives the curve, or the manifest would point to a missing
// asset.
std::string AssetPath(const AuthoredCurve& curve) {
    return "curves/" + curve.name + ".json";
}

}  // namespace

// Returns nothing as soon as one block fails, so a caller never gets part of a road. The pose,
// height and gradient declared here outlive the block loop, which is what joins the blocks
// together.
std::optional<AuthoredRoad> RoadAuthor::Build(const RoadDescription& description) {
    AuthoredRoad road;
    road.name = description.name;
    PlanPose pose{{description.start.position.x, description.start.position.z},
                  Radians(description.start.heading)};
    double height = description.start.position.y;
    // Descriptions give grades in percent, while the height formulas need rise over run: 4 becomes
    // 0.04.
    double grade = description.start.grade / 100.0;

    for (const RoadDescription::Block& block : description.blocks) {
        AuthoredBlock out;
        out.name = block.name;
        out.smoothness = block.smoothness;
        // Taken before the pieces move the pose. The plan vector's y is the world's z here, and
        // angle and grade return to degrees and percent.
        out.start = {{pose.position.x, height, pose.position.y}, Degrees(pose.heading), grade * 100.0};

        std::vector<Span> spans;
        for (std::size_t p = 0; p < block.pieces.size(); ++p) {
            const RoadDescription::Piece& piece = block.pieces[p];
            const std::vector<Primitive> primitives = Primitives(piece);
            double pieceLength = 0.0;
            for (const Primitive& primitive : primitives) {
                // At a radius no larger than half the width, the inner edge would reach the centre
                // of the turn or fold back past it. Straights have no radius and are left out.
                if (primitive.sweep != 0.0 && primitive.radius <= block.HalfWidth()) {
                    engine::Log::Error(fmt::format(
                        "Road {}: block {} piece {}: a radius of {:.2f} m is too tight for a road {:.2f} m "
                        "wide",
                        description.name, block.name, p, primitive.radius, 2.0 * block.HalfWidth()));
                    return std::nullopt;
                }
                // The total has to be known before any height is computed, because the gradient is
                // spread over the whole piece and not over each arc.
                pieceLength += primitive.length;
            }

            // The gradient changes linearly with plan distance over the whole piece.
            const double g0 = grade;
            // A piece without a target grade keeps the one it was entered with.
            const double g1 = piece.grade ? *piece.grade / 100.0 : grade;
            const double h0 = height;
            // The integral of the gradient below. Going from 0 to 4 percent over 100 m climbs 2 m
            // in all, but only 0.5 m in the first half.
            auto heightAt = [&](double s) { return h0 + g0 * s + (g1 - g0) * s * s / (2.0 * pieceLength); };
            auto gradeAt = [&](double s) { return g0 + (g1 - g0) * s / pieceLength; };

            // Runs on across the primitives, so the second arc of an S-bend continues the climb
            // where the first left it.
            double station = 0.0;
            for (const Primitive& primitive : primitives) {
                // Takes the stricter of the length and angle limits, and at least one span. A 90
                // degree arc of 62.8 m with a span limit of 50 m needs two by length but three by
                // angle. Subtracting 1e-9 keeps a ratio that rounding has pushed just above 3 from
                // becoming 4.
                const int count =
                    std::max({1, static_cast<int>(std::ceil(primitive.length / description.maxSpan - 1e-9)),
                              static_cast<int>(std::ceil(std::abs(primitive.sweep) / kMaxSweep - 1e-9))});
                for (int i = 0; i < count; ++i) {
                    Span span;
                    span.sweep = primitive.sweep / count;
                    span.radius = primitive.radius;
                    span.length = primitive.length / count;
                    // Starts from the very pose the previous span ended on, so the two share their
                    // joint exactly.
                    span.start = pose;
                    span.end = Advance(pose, span.sweep, span.radius, span.length);
                    span.y0 = heightAt(station);
                    span.g0 = gradeAt(station);
                    station += span.length;
                    span.y1 = heightAt(station);
                    span.g1 = gradeAt(station);
                    spans.push_back(span);
                    pose = span.end;
                }
            }
            // Close the piece on its exact end values, so the next piece starts level with it.
            spans.back().y1 = heightAt(pieceLength);
            spans.back().g1 = g1;
            height = spans.back().y1;
            grade = g1;
            out.planLength += pieceLength;
        }
        out.end = {{pose.position.x, height, pose.position.y}, Degrees(pose.heading), grade * 100.0};

        out.centre = {block.name + ".centre", Anchors(spans, 0.0), false};
        // Forward lanes come first, at positive offsets to the right of the centre line, then the
        // opposite lanes at negative ones. Within a side they run from lane 1 outwards, the order
        // SidesAreUnambiguous relies on.
        for (int side = 0; side < 2; ++side) {
            const bool opposite = side == 1;
            for (int lane = 1; lane <= block.lanesPerSide; ++lane) {
                AuthoredLane authored;
                authored.lane = lane;
                authored.opposite = opposite;
                authored.offset = opposite ? -block.LaneOffset(lane) : block.LaneOffset(lane);
                // Lane names look like "bend.f1" or "bend.o2". All anchors are laid out in the
                // centre line's direction, so an opposite lane is marked as reversed instead of
                // being stored backwards.
                authored.curve = {fmt::format("{}.{}{}", block.name, opposite ? 'o' : 'f', lane),
                                  Anchors(spans, authored.offset), opposite};
                out.lanes.push_back(std::move(authored));
            }
        }
        // Stores the anchors the other way round and flips every flag to match. Both changes
        // cancel out, so each curve still begins and ends where it did; an opposite lane is now
        // stored in its driving direction.
        if (block.reverse) {
            out.centre.anchors = Reversed(std::move(out.centre.anchors));
            out.centre.reversed = true;
            for (AuthoredLane& lane : out.lanes) {
                lane.curve.anchors = Reversed(std::move(lane.curve.anchors));
                lane.curve.reversed = !lane.curve.reversed;
            }
        }
        // The order relative to the reversal does not matter, since the check looks at logical
        // starts and ends.
        if (!SidesAreUnambiguous(out)) {
            engine::Log::Error(fmt::format(
                "Road {}: block {}: its lanes cannot be told apart by where they begin; make it longer than "
                "the road is wide and do not let it end where it starts",
                description.name, block.name));
            return std::nullopt;
        }
        road.blocks.push_back(std::move(out));
    }
    return road;
}

// Lists each block with its asset paths, reversal flags, smoothness and end poses. The ordered
// JSON type keeps the keys in the order written here, so the same road always gives the same text.
nlohmann::ordered_json RoadAuthor::Manifest(const AuthoredRoad& road) {
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    for (const AuthoredBlock& block : road.blocks) {
        nlohmann::ordered_json lanes = nlohmann::ordered_json::array();
        for (const AuthoredLane& lane : block.lanes) {
            lanes.push_back({{"curve", AssetPath(lane.curve)},
                             {"reverseCurve", lane.curve.reversed},
                             {"opposite", lane.opposite},
                             {"lane", lane.lane}});
        }
        blocks.push_back({{"name", block.name},
                          {"direction", AssetPath(block.centre)},
                          {"reverse", block.centre.reversed},
                          {"smoothness", block.smoothness},
                          {"lanes", std::move(lanes)},
                          {"planLength", std::round(block.planLength * 1000.0) / 1000.0},
                          {"start", PoseJson(block.start)},
                          {"end", PoseJson(block.end)}});
    }
    return {{"road", road.name}, {"blocks", std::move(blocks)}};
}

// Writes one text per curve and the manifest last, so a new manifest appears only after every
// export it belongs to was written. Stops at the first failure and leaves the files already
// written in place.
bool RoadAuthor::WriteExports(const AuthoredRoad& road, const std::filesystem::path& exportDir) {
    std::error_code ec;
    // The error code keeps this from throwing. It is not examined, as a folder that could not be
    // made shows up when the first file is written.
    std::filesystem::create_directories(exportDir, ec);
    for (const AuthoredBlock& block : road.blocks) {
        if (!CurveImport::WriteTextFile(exportDir / (block.centre.name + ".txt"),
                                        BezierText::Write(block.centre.anchors)))
            return false;
        for (const AuthoredLane& lane : block.lanes) {
            if (!CurveImport::WriteTextFile(exportDir / (lane.curve.name + ".txt"),
                                            BezierText::Write(lane.curve.anchors)))
                return false;
        }
    }
    return CurveImport::WriteTextFile(exportDir / (road.name + ".blocks.json"),
                                      Manifest(road).dump(2) + "\n");
}

bool RoadAuthor::WriteAssets(const AuthoredRoad& road, const std::filesystem::path& assetDir) {
    std::error_code ec;
    std::filesystem::create_directories(assetDir, ec);
    for (const AuthoredBlock& block : road.blocks) {
        // Plain pointers into the road, which stays unchanged for the whole call.
        std::vector<const AuthoredCurve*> curves{&block.centre};
        for (const AuthoredLane& lane : block.lanes) curves.push_back(&lane.curve);
        for (const AuthoredCurve* curve : curves) {
            // Through the text, exactly as a hand export would be imported.
            Data::BezierCurve asset;
            // The order matters: the curve is sampled at its block's smoothness, checked against
            // the game's reader and only then saved. The first failure ends the run, with the
            // assets saved so far left in the folder.
            if (!asset.LoadFromAsset(BezierText::Write(curve->anchors), block.smoothness) ||
                !CurveImport::TheGameReads(asset, road.name + " " + curve->name) ||
                !asset.Save(assetDir / (curve->name + ".json")))
                return false;
        }
    }
    return true;
}

}  // namespace Orrindale::Kestova::Authoring
