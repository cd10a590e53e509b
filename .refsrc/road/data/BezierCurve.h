#pragma once
// A road curve as the game stores it: the anchors of a cubic Bezier spline drawn in a modelling
// tool, the polyline sampled from them once when the track was authored, and one segment per step
// of that polyline. At run time nothing is sampled: blocks and lanes walk the stored segments and
// interpolate linearly inside one, so the queries here are plain array reads.
//
// The asset lives as JSON under assets/curves/. Importing the modelling tool's text export
// (LoadFromAsset, ApplySmoothness) is an authoring-time operation; no game code calls it in a race.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Types.h"
#include "road/data/BezierPoint.h"
#include "road/data/Segment.h"

namespace Orrindale::Kestova::Data {

class BezierCurve {
public:
    // Sane ranges of the asset file; outside them a curve is refused when it loads.
    static constexpr float kMaxCoordinate = 100000.0f;     // metres from the curve's origin, any axis
    static constexpr float kMaxSegmentLength = 1000.0f;    // metres
    static constexpr float kMinRoadSegmentLength = 0.01f;  // metres, for a curve carrying a road
    static constexpr std::size_t kMaxPoints = 1000000;     // anchors, points or segments
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // --- Authoring -------------------------------------------------------------------------------

    // Parses the text export, samples `smoothness` points per pair of anchors and rebuilds the
    // segment table. A missing resource (nullopt) does nothing. Returns false and logs the reason
    // when the text is malformed or the smoothness is 0; the curve is then left as it was, so a
    // failed import never leaves a half-filled asset behind.
    bool LoadFromAsset(std::optional<std::string_view> text, std::uint8_t smoothness);

    // Re-samples the stored anchors at another density. False (curve unchanged) for smoothness 0.
    bool ApplySmoothness(std::uint8_t smoothness);

    // The cubic Bezier through p0..p3 at t, with t clamped to [0, 1].
    static engine::Vector3 GetCubicPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                         const engine::Vector3& p2, const engine::Vector3& p3, float t);

    // --- Queries (no allocation) -----------------------------------------------------------------

    // The segment at index i, or null outside [0, Count).
    const Segment* GetSegment(int i) const;
    // points[i], or (-inf, -inf, -inf) outside the array.
    engine::Vector3 GetPoint(int i) const;
    // The start or end point of segment `segment` in the curve's local frame; (-inf, -inf, -inf)
    // for a segment index outside [0, Count).
    engine::Vector3 GetSegmentPoint(int segment, bool start) const;

    // Why the curve cannot carry a road or a lane (no segments, a segment shorter than
    // kMinRoadSegmentLength, or no two distinct points), or nullopt when it can.
    std::optional<std::string> RoadProblem() const;

    int Count() const { return count_; }
    float Length() const { return length_; }

    const std::vector<BezierPoint>& BezierPoints() const { return bezierPoints_; }
    const std::vector<engine::Vector3>& Points() const { return points_; }
    const std::vector<Segment>& Segments() const { return segments_; }
    // Samples per pair of anchors the points were made with; 0 when the asset does not say.
    std::uint8_t Smoothness() const { return smoothness_; }

    // --- Asset file ------------------------------------------------------------------------------

    nlohmann::json ToJson() const;
    // Builds a curve from its JSON form; `Count` and `Length` are recomputed from the stored
    // segments. Logs an error naming `source` and returns nullopt when the JSON is not a curve.
    static std::optional<BezierCurve> FromJson(const nlohmann::json& json, std::string_view source);

    // The asset file's text: one anchor, point or segment per line, so changes diff well.
    std::string ToJsonText() const;
    static std::optional<BezierCurve> Load(const std::filesystem::path& path);
    // Writes through a temporary file and a rename, so an interrupted write leaves the old asset.
    bool Save(const std::filesystem::path& path) const;

private:
    bool ParseTextAsset(std::string_view text);
    void RelayoutCurve(std::uint8_t smoothness);
    void CacheSegments();
    void AssignSegmentNumbers();
    void RecomputeTotals();

    std::vector<BezierPoint> bezierPoints_;
    std::vector<engine::Vector3> points_;
    std::vector<Segment> segments_;
    int count_ = 0;
    float length_ = 0.0f;
    std::uint8_t smoothness_ = 0;
};

}  // namespace Orrindale::Kestova::Data
