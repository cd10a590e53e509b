/*
 * Turns distances along a road made of consecutive blocks into world positions, headings and spawn
 * points. Build, run from Awake, has to come first: it measures the blocks and fills one distance
 * table for the centre line and one per lane slot. A lookup finds the block holding a distance in
 * the matching table, then leaves the remainder inside that block to the block itself. The
 * overflow queries use no table for the position; they extend a straight line from an end of the
 * road and number virtual blocks beyond it. The route queries wrap around the track's length
 * instead.
 */
#include "road/Track.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Orrindale::Kestova {

namespace {

constexpr float kDirectionEpsilon = 0.00001f;

// Whole overflow blocks in `v`, bounded so that adding the block count never overflows (NaN: 0).
int WholeBlocks(float v) {
    constexpr int kLimit = 1 << 24;
    return std::clamp(engine::Mathf::FloorToInt(v), -kLimit, kLimit);
}

// A vector too short to have a usable direction, or one whose length is NaN, becomes zero instead
// of being divided by its length. Callers that scale the result by a distance then stay at their
// reference point.
engine::Vector3 NormalisedOrZero(const engine::Vector3& v) {
    const float m = glm::length(v);
    return m > kDirectionEpsilon ? v / m : engine::Vector3(0.0f);
}

}  // namespace

void Track::Awake() {
    Build();
}

void Track::Build() {
    const int n = Count();
    // A missing block keeps length 0, so item i of the table still stands for block i.
    std::vector<float> lengths(static_cast<std::size_t>(n), 0.0f);
    int slots = 0;
    for (int i = 0; i < n; ++i) {
        Block* block = BlockAt(i);
        if (block == nullptr) continue;
        block->Build();
        lengths[static_cast<std::size_t>(i)] = block->Length();
        slots = std::max(slots, block->GetLanesCount());
    }
    route.Calculate(distanceChunk, lengths);
    Length = route.GetLength();

    // Slots 0 and 1 run with the track; opposite lanes (2 and 3) from its end to its start.
    slots = std::min(slots, 4);
    lanes.assign(static_cast<std::size_t>(slots), ChunkedDistance{});
    for (int k = 0; k < slots; ++k) {
        // The inverse of LaneSlot: k = 0, 1, 2, 3 stand for lane 1, lane 2, opposite lane 1 and
        // opposite lane 2.
        const std::uint8_t lane = static_cast<std::uint8_t>(k % 2 + 1);
        const bool opposite = k >= 2;
        std::vector<float> laneLengths(static_cast<std::size_t>(n), 0.0f);
        for (int j = 0; j < n; ++j) {
            // An opposite table counts blocks from the track's end: with 5 blocks, its item 0 is
            // block 4. GetLanePosition and GetSpawnPoint convert back with the same n - 1 - index,
            // so the three have to change together.
            const Block* block = BlockAt(opposite ? n - 1 - j : j);
            if (block) laneLengths[static_cast<std::size_t>(j)] = block->GetLaneLength(lane, opposite);
        }
        lanes[static_cast<std::size_t>(k)].Calculate(distanceChunk, laneLengths);
    }
}

const ChunkedDistance* Track::Slot(std::uint8_t lane, bool opposite) const {
    // Lane 0 has to be turned away before the slot is computed: LaneSlot(0, true) is 1, which
    // would pick the table of forward lane 2.
    if (lane == 0) return nullptr;
    const int k = LaneSlot(lane, opposite);
    if (k < 0 || k >= static_cast<int>(lanes.size())) return nullptr;
    return &lanes[static_cast<std::size_t>(k)];
}

bool Track::GetPosition(float distance, TrackPosition& position, std::uint8_t lane, bool opposite) {
    const ChunkedDistance::Hit hit = route.FindStrict(distance);
    if (hit.item < 0) return false;
    Block* block = BlockAt(hit.item);
    if (block == nullptr) return false;
    position.block = hit.item;
    // This is the track distance at which the block starts, not the distance asked for.
    position.distance = hit.start;
    if (lane == 0)
        block->GetPosition(distance - hit.start, position);
    else
        block->GetLanePosition(distance - hit.start, position, lane, opposite);
    // Every block counts for an equal share of the total, whatever its length: a block progress of
    // 0.5 in block 3 of 10 gives 0.35. Count() cannot be zero here, since a block was found.
    position.totalProgress =
        (static_cast<float>(hit.item) + position.blockProgress) / static_cast<float>(Count());
    return true;
}

bool Track::GetOverflowedPosition(float distance, TrackPosition& position) {
    const int n = Count();
    if (n == 0) return false;
    // With 10 blocks, a distance of 250 past the end is 2.5 virtual blocks: block 12, progress
    // 0.5, total progress 1.25.
    const float blocksPast = distance / kOverflowBlock;
    position.block = n + WholeBlocks(blocksPast);
    position.segment = 0;
    position.distance = Length + distance;
    position.progress = position.blockProgress = std::fmod(blocksPast, 1.0f);
    position.totalProgress = (static_cast<float>(position.block) + position.progress) / static_cast<float>(n);

    if (Length + distance < 0.0f) {
        // Before the start the road runs straight back from where the first block begins.
        const Block* first = BlockAt(0);
        if (first == nullptr) return false;
        position.direction = first->GetStartDirection(0, false);
        // Length + distance is negative here, so adding it along the start direction steps
        // backwards. With Length 1000 and distance -1030 the point lies 30 behind the first
        // block's start.
        position.coords =
            first->GetStartPoint(0, false) + NormalisedOrZero(position.direction) * (Length + distance);
        position.normal = first->Count() > 0 ? first->Line()[0].normal : engine::Vector3(0.0f);
        return true;
    }
    // Virtual blocks have no object behind them, so any index past the end is clamped to the last
    // block, whose end point and direction carry the road on.
    const Block* reference = BlockAt(std::clamp(position.block, 0, n - 1));
    if (reference == nullptr) return false;
    position.direction = reference->GetEndDirection(0, false);
    position.coords = reference->GetEndPoint(0, false) + NormalisedOrZero(position.direction) * distance;
    position.normal = reference->GetEndNormal();
    return true;
}

bool Track::GetLanePosition(float distance, TrackPosition& position, std::uint8_t lane, bool opposite) {
    const ChunkedDistance* slot = Slot(lane, opposite);
    if (slot == nullptr) return false;
    const ChunkedDistance::Hit hit = slot->Find(distance);
    if (hit.item < 0) return false;
    const int n = Count();
    // Table items of an opposite lane run from the track's end, so the item is turned back into an
    // index in driving order.
    const int b = opposite ? n - 1 - hit.item : hit.item;
    Block* block = BlockAt(b);
    if (block == nullptr) return false;
    position.block = b;
    position.distance = hit.start;
    block->GetLanePosition(distance - hit.start, position, lane, opposite);
    position.totalProgress = (static_cast<float>(b) + position.blockProgress) / static_cast<float>(n);
    return true;
}

bool Track::GetOverflowedLanePosition(float distance, TrackPosition& position, std::uint8_t lane,
                                      bool opposite) {
    const int n = Count();
    if (n == 0 || lane == 0) return false;
    const float laneLength = GetLaneLength(lane, opposite);
    const float v = std::abs(distance) / kOverflowBlock;
    const int whole = WholeBlocks(v);
    // Opposite lanes leave the track at its start, so their virtual blocks count downwards. With
    // 10 blocks, 250 past the end of an opposite lane gives block -2, progress 0.5 and total
    // progress -(0.1 + 0.05) = -0.15.
    position.block = opposite ? -whole : n + whole;
    position.segment = 0;
    position.distance = laneLength + distance;
    position.progress = position.blockProgress = std::fmod(v, 1.0f);
    const float blocks = static_cast<float>(n);
    position.totalProgress =
        opposite
            ? -((static_cast<float>(std::abs(position.block)) - 1.0f) / blocks + position.progress / blocks)
            : (static_cast<float>(position.block) + position.progress) / blocks;

    if (laneLength + distance < 0.0f) {
        // Before the lane's start: straight back from where it enters the track.
        const Block* entry = BlockAt(opposite ? n - 1 : 0);
        if (entry == nullptr) return false;
        position.direction = entry->GetStartDirection(lane, opposite);
        position.coords = entry->GetStartPoint(lane, opposite) +
                          NormalisedOrZero(position.direction) * (laneLength + distance);
        return true;
    }
    // Forward lanes end in the last block, opposite lanes in the first.
    const Block* reference = BlockAt(std::clamp(position.block, 0, n - 1));
    if (reference == nullptr) return false;
    position.direction = reference->GetEndDirection(lane, opposite);
    position.coords =
        reference->GetEndPoint(lane, opposite) + NormalisedOrZero(position.direction) * distance;
    return true;
}

float Track::GetLaneLength(std::uint8_t lane, bool opposite) const {
    if (lane == 0) return Length;
    // The table's total is used when the lane has a slot; otherwise the blocks are asked one by
    // one, which costs a pass over the whole track.
    if (const ChunkedDistance* slot = Slot(lane, opposite)) return slot->GetLength();
    float total = 0.0f;
    for (const engine::Ref<Block>& block : blocks)
        if (block) total += block->GetLaneLength(lane, opposite);
    return total;
}

bool Track::GetSpawnPoint(float trackDistance, SpawnPoint& spawn, std::uint8_t lane, bool opposite) {
    const int n = Count();
    ChunkedDistance::Hit hit = route.Find(trackDistance);
    if (hit.item < 0) return false;
    if (trackDistance > Length) hit = {n - 1, Length};
    const Block* block = BlockAt(hit.item);
    if (block == nullptr) return false;

    // The lane distance at which the lane enters this block.
    const ChunkedDistance* slot = Slot(lane, opposite);
    // The table is used only if it covers the current number of blocks. Otherwise the lengths of
    // the blocks the lane passes earlier are summed: for an opposite lane entering block 1 of 5
    // these are blocks 2, 3 and 4, the same stretch that precedes table item 3.
    if (slot != nullptr && slot->ItemCount() == n) {
        spawn.distance = slot->ItemStart(opposite ? n - 1 - hit.item : hit.item);
    } else {
        spawn.distance = 0.0f;
        for (int j = opposite ? hit.item + 1 : 0; j < (opposite ? n : hit.item); ++j)
            if (const Block* b = BlockAt(j)) spawn.distance += b->GetLaneLength(lane, opposite);
    }
    block->GetSpawnPoint(trackDistance - hit.start, spawn, lane, opposite);
    return true;
}

engine::Vector3 Track::GetRoutePosition(float distance) {
    const int n = Count();
    if (n == 0) return engine::Vector3(0.0f);
    float d = distance;
    // Rounding down makes negative distances wrap too: with Length 1000, -50 becomes 950 and 1030
    // becomes 30. The clamp catches rounding that would land just outside the range, and a track
    // without length stays at 0.
    if (Length > 0.0f)
        d = std::clamp(d - Length * std::floor(d / Length), 0.0f, Length);
    else
        d = 0.0f;
    const ChunkedDistance::Hit hit = route.Find(d);
    if (hit.item < 0) return engine::Vector3(0.0f);
    const Block* block = BlockAt(std::clamp(hit.item, 0, n - 1));
    if (block == nullptr || block->Count() == 0) return engine::Vector3(0.0f);
    const float inBlock = d - hit.start;
    const ChunkedDistance::Hit s = block->route.Find(inBlock);
    const LogicalCurve::Segment& segment = block->Line()[s.item];
    // The fraction of the segment already covered, so direction has to span the whole segment
    // rather than be a unit vector: 12 into a segment of length 40 gives 0.3. A segment without
    // length yields its start.
    const float t = segment.length > 0.0f ? (inBlock - s.start) / segment.length : 0.0f;
    return segment.start + segment.direction * t;
}

WaypointCircuit::RoutePoint Track::GetRoutePoint(float distance) {
    const engine::Vector3 p = GetRoutePosition(distance);
    // The heading is taken from two points 0.1 apart on the wrapped route, and becomes zero if
    // they coincide.
    const engine::Vector3 q = GetRoutePosition(distance + 0.1f);
    return {p, NormalisedOrZero(q - p)};
}

bool Track::GetLanePoint(float laneDistance, std::uint8_t lane, bool opposite, RoutePoint& point) {
    TrackPosition position;
    if (!GetLanePosition(laneDistance, position, lane, opposite)) return false;
    point = {position.coords, NormalisedOrZero(position.direction)};
    return true;
}

bool Track::GetPosition(const engine::Vector3& worldPoint, TrackPosition& position) {
    const int n = Count();
    position.distance = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Block* block = BlockAt(i);
        // Where boxes overlap, the earliest block in driving order wins. If none holds the point,
        // position.block keeps what the caller passed in, so it is an input as well as a result.
        if (block && block->Contains(worldPoint)) {
            position.block = i;
            break;
        }
    }
    // Outside every block the last answer stands.
    if (position.block < 0 || position.block >= n) return false;
    Block* block = BlockAt(position.block);
    if (block == nullptr) return false;
    // Unlike the lookups by distance, this stores the block's start plus the offset within it.
    position.distance = route.ItemStart(position.block) + block->GetPlayerSegment(worldPoint, position);
    return true;
}

}  // namespace Orrindale::Kestova
