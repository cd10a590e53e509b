#pragma once
// Single-producer single-consumer queue of stereo float frames between the main thread (which
// mixes) and the sound device's callback (which only copies). Lock-free and allocation-free after
// construction, so the callback never blocks or allocates.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class AudioRingBuffer {
public:
    explicit AudioRingBuffer(size_t capacityFrames);

    // Producer: copies up to `frames` frames in; returns how many fitted.
    size_t Write(const float* frames, size_t count);
    // Consumer: copies up to `count` frames out; returns how many there were.
    size_t Read(float* frames, size_t count);
    // Consumer: drops up to `count` of the oldest frames; returns how many went.
    size_t Skip(size_t count);
    // Either side: frames waiting (a snapshot; the other side may move it on).
    size_t available() const;
    size_t capacity() const { return capacity_; }

private:
    std::vector<float> data_;  // 2 floats per frame
    size_t capacity_;
    // Monotonic frame counters; their difference is the fill level.
    std::atomic<size_t> written_{0};
    std::atomic<size_t> read_{0};
};

}  // namespace engine
