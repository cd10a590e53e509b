#pragma once
// A distance table over a row of items laid end to end (the blocks of a track, the segments of a
// curve). The total length is cut into chunks of a fixed size, and each chunk lists the items that
// touch it, so finding the item at a distance reads one chunk's few entries instead of walking
// the whole row.
#include <span>
#include <vector>

namespace Orrindale::Kestova {

class ChunkedDistance {
public:
    // The result of a lookup by distance: the item and the distance at which it starts.
    struct Hit {
        int item = -1;  // -1 only when the table is empty
        float start = 0.0f;
    };

    // At most this many chunks: a longer row gets longer chunks, so no chunk size asked for can
    // make the table's memory blow up.
    static constexpr int kMaxChunks = 1 << 16;

    void Calculate(float chunk, std::span<const float> lengths);

    float GetLength() const { return length; }
    // trunc(distance / chunk), clamped to the chunks.
    int GetIndex(float distance) const;
    // Number of items listed in chunk `index`, and the i-th of them.
    int GetCount(int index) const;
    int GetBlock(int index, int i) const;
    // Start distance of the first item listed in chunk `index`.
    float GetTotal(int index) const;

    // The first item of the distance's chunk whose end is at or beyond it. A distance before the
    // first item resolves to the first; one past the last item to the chunk's last item. Either
    // way `start` is the item's own start, so a caller extrapolates smoothly along the end items.
    Hit Find(float distance) const;
    // Like Find, but a distance exactly on the border of two items belongs to the later one.
    Hit FindStrict(float distance) const;

    int ItemCount() const { return static_cast<int>(lengths_.size()); }
    int ChunkCount() const { return static_cast<int>(byDistance.size()); }
    float ItemLength(int item) const { return lengths_[item]; }
    float ItemStart(int item) const { return distances[item]; }

    float chunk = 0.0f;
    std::vector<float> distances;              // start of each item: the sum of the lengths before it
    std::vector<std::vector<int>> byDistance;  // per chunk, the items whose span touches it
    float length = 0.0f;

private:
    std::vector<float> lengths_;
};

}  // namespace Orrindale::Kestova
