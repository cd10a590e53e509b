#include "road/ChunkedDistance.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Orrindale::Kestova {

void ChunkedDistance::Calculate(float chunkSize, std::span<const float> lengths) {
    chunk = chunkSize > 0.0f ? chunkSize : 1.0f;
    lengths_.assign(lengths.begin(), lengths.end());
    distances.resize(lengths_.size());
    length = 0.0f;
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        distances[i] = length;
        length += lengths_[i];
    }

    // However long the row and however small the chunk asked for, the table stays bounded: past
    // kMaxChunks the chunks grow instead.
    if (length / chunk > static_cast<float>(kMaxChunks)) chunk = length / static_cast<float>(kMaxChunks);
    // A row of zero-length items still needs one chunk to be found in.
    int chunks = std::min(engine::Mathf::CeilToInt(length / chunk), kMaxChunks);
    if (chunks < 1 && !lengths_.empty()) chunks = 1;
    byDistance.assign(static_cast<std::size_t>(std::max(chunks, 0)), {});
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        const int first = GetIndex(distances[i]);
        const int last = GetIndex(distances[i] + lengths_[i]);
        for (int c = first; c <= last; ++c) byDistance[c].push_back(static_cast<int>(i));
    }
}

int ChunkedDistance::GetIndex(float distance) const {
    const int last = static_cast<int>(byDistance.size()) - 1;
    if (last <= 0) return 0;
    const float index = std::trunc(distance / chunk);
    if (!(index > 0.0f)) return 0;  // also NaN
    if (index >= static_cast<float>(last)) return last;
    return static_cast<int>(index);
}

int ChunkedDistance::GetCount(int index) const {
    if (index < 0 || index >= ChunkCount()) return 0;
    return static_cast<int>(byDistance[index].size());
}

int ChunkedDistance::GetBlock(int index, int i) const {
    return byDistance[index][i];
}

float ChunkedDistance::GetTotal(int index) const {
    if (GetCount(index) == 0) return 0.0f;
    return distances[byDistance[index].front()];
}

ChunkedDistance::Hit ChunkedDistance::Find(float distance) const {
    if (byDistance.empty()) return {};
    const std::vector<int>& items = byDistance[GetIndex(distance)];
    if (items.empty()) return {};
    float running = distances[items.front()];
    for (const int j : items) {
        running += lengths_[j];
        if (distance <= running) return {j, running - lengths_[j]};
    }
    // Past the last item: it extends straight on. (Starting it at its end instead would put a
    // point just past the end back at the last piece's start.)
    const int last = items.back();
    return {last, distances[last]};
}

ChunkedDistance::Hit ChunkedDistance::FindStrict(float distance) const {
    if (byDistance.empty()) return {};
    const std::vector<int>& items = byDistance[GetIndex(distance)];
    if (items.empty()) return {};
    for (const int j : items)
        if (distance - distances[j] < lengths_[j]) return {j, distances[j]};
    const int last = items.back();
    return {last, distances[last]};
}

}  // namespace Orrindale::Kestova
