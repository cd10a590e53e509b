/*
 * Turns a distance along a lane into a place on it. Build makes line segments from the curve and
 * indexes their lengths in chunked; both lookups then find the segment there and interpolate
 * within it. A distance without a hit leaves the output untouched.
 */
#include "road/Lane.h"

#include <algorithm>

namespace Orrindale::Kestova {

namespace {

float Fraction(float d, float length) {
    return length > 0.0f ? d / length : 0.0f;
}

}  // namespace

void Lane::Awake() {
    BaseBehaviour::Awake();
    if (!built_) Build();
}

void Lane::Build() {
    line_.Build(curve.get(), reverseCurve);
    const std::vector<float> lengths = line_.Lengths();
    chunked.Calculate(kChunk, lengths);
    built_ = true;
}

void Lane::GetPosition(float distance, TrackPosition& position) {
    const ChunkedDistance::Hit hit = chunked.Find(distance);
    if (hit.item < 0) return;
    const LogicalCurve::Segment& s = line_[hit.item];
    length = s.length;
    total = hit.start;
    position.segment = hit.item;
    // With a segment starting at 20 and 10 long, distance 25 gives 0.5; as segment 3 of 10,
    // blockProgress is 0.35.
    position.progress = Fraction(distance - hit.start, s.length);
    position.blockProgress = (static_cast<float>(hit.item) + position.progress) / static_cast<float>(Count());
    position.direction = s.direction;
    position.normal = s.normal;
    // direction is scaled by a fraction, so it has to span the whole segment.
    position.coords = s.start + s.direction * position.progress;
    position.distance += distance;
}

void Lane::GetSpawnPoint(float distance, SpawnPoint& spawn) const {
    const ChunkedDistance::Hit hit = chunked.Find(distance);
    if (hit.item < 0) return;
    const LogicalCurve::Segment& s = line_[hit.item];
    // Held to the segment's ends, unlike in GetPosition.
    const float t = std::clamp(Fraction(distance - hit.start, s.length), 0.0f, 1.0f);
    spawn.coords = s.start + s.direction * t;
    spawn.direction = s.direction;
    spawn.distance += distance;
}

}  // namespace Orrindale::Kestova
