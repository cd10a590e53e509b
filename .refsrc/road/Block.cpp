/*
 * Turns a road block's centre line and lanes into queries by distance: where a car is, where one
 * can be put down, and where the block begins and ends. Build prepares the world curves, the split
 * of lanes over the two sides, the distance table and a fallback box, so it has to run before the
 * queries. Callers name a lane by number and direction, and LineOf or GetLane turns that into a
 * curve.
 */
#include "road/Block.h"

#include <algorithm>
#include <cmath>

namespace Orrindale::Kestova {

namespace {

float Fraction(float d, float length) {
    return length > 0.0f ? d / length : 0.0f;
}

float Distance2(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

// Without a collider the block's box is the one around its curves, grown by this much.
constexpr float kCurveBoundsMargin = 4.0f;

}  // namespace

void Block::Awake() {
    BaseBehaviour::Awake();
    // Skipped when the track has already built the block; Build itself has no such check and
    // redoes the work on each call.
    if (!built_) Build();
}

void Block::Build() {
    line_.Build(direction.get(), reverse);
    for (const engine::Ref<Lane>& lane : lanes)
        if (lane) lane->Build();
    // Compares local curve ends, so the centre line and the lanes have to be built first.
    AssignLanes();
    const std::vector<float> lengths = line_.Lengths();
    route.Calculate(kChunk, lengths);

    // The first point starts the box afresh, so that neither the initial box nor one from an
    // earlier Build stays inside it.
    bool first = true;
    auto grow = [&](const LogicalCurve& line) {
        for (const LogicalCurve::Segment& s : line.Segments()) {
            for (const engine::Vector3& p : {s.start, s.start + s.direction}) {
                if (first)
                    curveBounds_ = engine::Bounds(p, engine::Vector3(0.0f));
                else
                    curveBounds_.Encapsulate(p);
                first = false;
            }
        }
    };
    grow(line_);
    for (const engine::Ref<Lane>& lane : lanes)
        if (lane) grow(lane->Line());
    if (!first) curveBounds_.Expand(2.0f * kCurveBoundsMargin);
    built_ = true;
}

// Four lanes give two per side: the two beginning nearest the centre line's start go to right, the
// two nearest its end to left. Three lanes give one per side.
void Block::AssignLanes() {
    right.clear();
    left.clear();
    const int n = static_cast<int>(lanes.size());
    const int perSide = n / 2;  // with an odd count one lane carries no traffic
    if (perSide == 0) return;

    const engine::Vector3 s = line_.LocalStart();
    const engine::Vector3 e = line_.LocalEnd();
    std::vector<LaneDistance> records;
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // An unset lane still gets a record, placed at the local origin, so the indices keep
        // matching lanes.
        const engine::Vector3 p = lanes[i] ? lanes[i]->Line().LocalStart() : engine::Vector3(0.0f);
        records.push_back({i, Distance2(s, p), Distance2(e, p)});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const LaneDistance& a, const LaneDistance& b) { return a.distance1 < b.distance1; });
    for (int i = 0; i < perSide; ++i) right.push_back(records[i].index);
    std::stable_sort(records.begin(), records.end(),
                     [](const LaneDistance& a, const LaneDistance& b) { return a.distance2 < b.distance2; });
    for (int i = 0; i < perSide; ++i) left.push_back(records[i].index);
}

// With a side of {2, 0}, lane 1 gives 2, lane 2 gives 0 and lane 5 is held at the last entry, 0.
int Block::GetLaneIndex(int lane, bool opposite) const {
    const std::vector<int>& side = opposite ? left : right;
    if (side.empty()) return 0;
    if (lane <= 0) return side[0];
    return side[std::min<std::size_t>(static_cast<std::size_t>(lane - 1), side.size() - 1)];
}

Lane* Block::GetLane(int lane, bool opposite) const {
    if (lanes.empty()) return nullptr;
    return lanes[static_cast<std::size_t>(GetLaneIndex(lane, opposite))].get();
}

const LogicalCurve* Block::LineOf(int lane, bool opposite) const {
    if (lane == 0) return &line_;
    const Lane* l = GetLane(lane, opposite);
    return l ? &l->Line() : nullptr;
}

float Block::GetLaneLength(int lane, bool opposite) const {
    const LogicalCurve* line = LineOf(lane, opposite);
    return line ? line->Length() : 0.0f;
}

void Block::GetPosition(float distance, TrackPosition& position) {
    line_.GetPosition(route, distance, position);
}

void Block::GetLanePosition(float distance, TrackPosition& position, int lane, bool opposite) {
    // Set before the branch, so the speed limit is filled in for the centre line too.
    position.limitSpeed = applySpeedLimit;
    position.maxSpeed = maxTrafficSpeed;
    if (lane == 0) {
        GetPosition(distance, position);
        return;
    }
    if (Lane* l = GetLane(lane, opposite)) l->GetPosition(distance, position);
}

// A lane may be longer or shorter than the centre line, so the distance is carried over as a
// fraction. In a block 100 long with a lane of 110, distance 30 gives 33 on a forward lane; for an
// opposite lane it is first turned into 70, giving 77.
void Block::GetSpawnPoint(float distance, SpawnPoint& spawn, int lane, bool opposite) const {
    const float blockLength = Length();
    if (lane == 0) {
        line_.GetSpawnPoint(route, distance, spawn);
        return;
    }
    const Lane* l = GetLane(lane, opposite);
    if (l == nullptr) return;
    float d = distance;
    if (opposite && !left.empty()) d = blockLength - d;
    const float x = Fraction(d, blockLength) * l->Length();
    l->GetSpawnPoint(x, spawn);
}

engine::Vector3 Block::GetEndPoint(int lane, bool opposite) const {
    const LogicalCurve* line = LineOf(lane, opposite);
    return line ? line->EndPoint() : engine::Vector3(0.0f);
}

engine::Vector3 Block::GetEndDirection(int lane, bool opposite) const {
    const LogicalCurve* line = LineOf(lane, opposite);
    return line ? line->EndDirection() : engine::Vector3(0.0f);
}

engine::Vector3 Block::GetStartPoint(int lane, bool opposite) const {
    const LogicalCurve* line = LineOf(lane, opposite);
    return line && line->Count() > 0 ? (*line)[0].start : engine::Vector3(0.0f);
}

engine::Vector3 Block::GetStartDirection(int lane, bool opposite) const {
    const LogicalCurve* line = LineOf(lane, opposite);
    return line && line->Count() > 0 ? (*line)[0].direction : engine::Vector3(0.0f);
}

engine::Bounds Block::Bounds() const {
    return collider ? collider->bounds() : curveBounds_;
}

// Scores each segment by the projected point's squared offset from the middle over the squared
// length, so long and short segments compare alike. On a straight segment with its centre halfway
// and its length true to world size, a projection at 0.9 scores 0.16 and one at either end 0.25.
float Block::GetPlayerSegment(const engine::Vector3& worldPoint, TrackPosition& position) {
    const int count = Count();
    if (count == 0) return 0.0f;
    int best = -1;
    float bestProgress = 0.0f;
    search.minDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        const LogicalCurve::Segment& s = line_[i];
        const float dd = glm::dot(s.direction, s.direction);
        // Segments without extent are passed over, as both values are divided by here.
        if (dd <= 0.0f || s.length <= 0.0f) continue;
        // How far the projection lies from the segment's middle, in segment lengths.
        const float e = glm::dot(worldPoint - s.start, s.direction) / dd;
        const engine::Vector3 off = s.start + s.direction * e - s.center;
        const float score = glm::dot(off, off) / (s.length * s.length);
        if (best < 0 || score < search.minDistance) {
            best = i;
            search.minDistance = score;
            // Clamped only after scoring, so a point beyond an end keeps its worse score but is
            // reported on the segment.
            bestProgress = std::clamp(e, 0.0f, 1.0f);
        }
    }
    if (best < 0) return 0.0f;
    const LogicalCurve::Segment& s = line_[best];
    position.segment = best;
    position.progress = bestProgress;
    position.coords = s.start + s.direction * bestProgress;
    search.distance = route.ItemStart(best) + s.length * bestProgress;
    return search.distance;
}

}  // namespace Orrindale::Kestova
