/*
 * Copies a spline's segments into a flat array in driving order and finds points on them by
 * distance. Build fills the array and the total length; GetPosition and GetSpawnPoint then ask a
 * ChunkedDistance table for the segment and interpolate along it. The table belongs to the caller
 * and has to be built over Lengths() of the same line, as its item numbers index the array
 * directly.
 */
#include "road/LogicalCurve.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "road/spline/BezierCurve.h"

namespace Orrindale::Kestova {

namespace {

float Fraction(float d, float length) {
    return length > 0.0f ? d / length : 0.0f;
}

}  // namespace

void LogicalCurve::Build(const Spline::BezierCurve* curve, bool reversed) {
    segments_.clear();
    length_ = 0.0f;
    localStart_ = localEnd_ = engine::Vector3(0.0f);
    if (curve == nullptr || curve->Count() == 0) return;

    const engine::Transform& transform = curve->transform();
    const engine::Matrix4x4 toWorld = transform.localToWorldMatrix();
    const engine::Quaternion rotation = transform.rotation();
    const int count = curve->Count();
    segments_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int source = reversed ? count - 1 - i : i;
        const Data::Segment& s = *curve->GetSegment(source);
        // The flag picks the segment's start when true, so a reversed read takes the end point
        // here and the start point for localEnd_.
        const engine::Vector3 localStart = curve->GetSegmentPoint(source, !reversed);
        const float sign = reversed ? -1.0f : 1.0f;
        Segment& out = segments_[static_cast<std::size_t>(i)];
        out.start = engine::Vector3(toWorld * engine::Vector4(localStart, 1.0f));
        // The w of 0 leaves out the object's translation, which applies to points but not to
        // directions.
        out.direction = engine::Vector3(toWorld * engine::Vector4(s.direction * sign, 0.0f));
        out.normal = rotation * (s.normal * sign);
        out.center = engine::Vector3(toWorld * engine::Vector4(s.center, 1.0f));
        out.length = s.length;
        // Counts from the other end: of 5 segments, number 1 becomes 5 and number 4 becomes 2.
        out.number = reversed ? count - s.number + 1 : s.number;
        length_ += s.length;
        if (i == 0) localStart_ = localStart;
        if (i == count - 1) localEnd_ = curve->GetSegmentPoint(source, reversed);
    }
}

std::vector<float> LogicalCurve::Lengths() const {
    std::vector<float> lengths;
    lengths.reserve(segments_.size());
    for (const Segment& s : segments_) lengths.push_back(s.length);
    return lengths;
}

engine::Vector3 LogicalCurve::EndPoint() const {
    if (segments_.empty()) return engine::Vector3(0.0f);
    const Segment& last = segments_.back();
    return last.start + last.direction;
}

engine::Vector3 LogicalCurve::EndDirection() const {
    return segments_.empty() ? engine::Vector3(0.0f) : segments_.back().direction;
}

engine::Vector3 LogicalCurve::EndNormal() const {
    return segments_.empty() ? engine::Vector3(0.0f) : segments_.back().normal;
}

ChunkedDistance::Hit LogicalCurve::GetPosition(const ChunkedDistance& table, float distance,
                                               TrackPosition& position) const {
    const ChunkedDistance::Hit hit = table.Find(distance);
    if (hit.item < 0) return hit;
    const Segment& s = segments_[static_cast<std::size_t>(hit.item)];
    position.segment = hit.item;
    // Not clamped: past the last segment it exceeds 1, so coords run straight on.
    position.progress = Fraction(distance - hit.start, s.length);
    // Each segment counts as an equal share whatever its length: halfway along item 2 of 4 is (2 +
    // 0.5) / 4 = 0.625.
    position.blockProgress = (static_cast<float>(hit.item) + position.progress) / static_cast<float>(Count());
    position.direction = s.direction;
    position.normal = s.normal;
    position.coords = s.start + s.direction * position.progress;
    position.distance += distance;
    return hit;
}

void LogicalCurve::GetSpawnPoint(const ChunkedDistance& table, float distance, SpawnPoint& spawn) const {
    const ChunkedDistance::Hit hit = table.Find(distance);
    if (hit.item < 0) return;
    const Segment& s = segments_[static_cast<std::size_t>(hit.item)];
    // Clamped, unlike in GetPosition, so the point stays on the segment; spawn.distance still
    // takes the full distance.
    const float t = std::clamp(Fraction(distance - hit.start, s.length), 0.0f, 1.0f);
    spawn.coords = s.start + s.direction * t;
    spawn.direction = s.direction;
    spawn.distance += distance;
}

}  // namespace Orrindale::Kestova
