/*
 * Builds the lane's line and a distance table over the same segments, then answers queries by
 * handing that table to the line, so Build has to come first.
 */
#include "road/Lane.h"

namespace Orrindale::Kestova {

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
    const ChunkedDistance::Hit hit = line_.GetPosition(chunked, distance, position);
    // An empty lane gives item -1, which must not index the line.
    if (hit.item < 0) return;
    length = line_[hit.item].length;
    total = hit.start;
}

void Lane::GetSpawnPoint(float distance, SpawnPoint& spawn) const {
    line_.GetSpawnPoint(chunked, distance, spawn);
}

}  // namespace Orrindale::Kestova
