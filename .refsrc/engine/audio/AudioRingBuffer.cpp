/*
 * Moves stereo frames through a fixed array with two growing counters, one stored by the producer
 * and one by the consumer. Array positions are the counters modulo the capacity, so full and empty
 * differ without a spare slot.
 */
#include "engine/audio/AudioRingBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

AudioRingBuffer::AudioRingBuffer(size_t capacityFrames)
    : data_(2 * std::max<size_t>(capacityFrames, 1)), capacity_(std::max<size_t>(capacityFrames, 1)) {}

size_t AudioRingBuffer::available() const {
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

size_t AudioRingBuffer::Write(const float* frames, size_t count) {
    const size_t w = written_.load(std::memory_order_relaxed);
    const size_t r = read_.load(std::memory_order_acquire);
    const size_t n = std::min(count, capacity_ - (w - r));
    // At most two runs, split where the array ends: with capacity 8, w = 6 and n = 4, two frames
    // go to slot 6 and two to slot 0.
    for (size_t done = 0; done < n;) {
        const size_t at = (w + done) % capacity_;
        const size_t run = std::min(n - done, capacity_ - at);
        std::memcpy(&data_[2 * at], frames + 2 * done, run * 2 * sizeof(float));
        done += run;
    }
    // Released after the copy, so a consumer that sees the new count also sees the samples.
    written_.store(w + n, std::memory_order_release);
    return n;
}

size_t AudioRingBuffer::Read(float* frames, size_t count) {
    const size_t r = read_.load(std::memory_order_relaxed);
    const size_t w = written_.load(std::memory_order_acquire);
    const size_t n = std::min(count, w - r);
    for (size_t done = 0; done < n;) {
        const size_t at = (r + done) % capacity_;
        const size_t run = std::min(n - done, capacity_ - at);
        std::memcpy(frames + 2 * done, &data_[2 * at], run * 2 * sizeof(float));
        done += run;
    }
    // Released after copying out, since the producer may then overwrite these slots.
    read_.store(r + n, std::memory_order_release);
    return n;
}

size_t AudioRingBuffer::Skip(size_t count) {
    const size_t r = read_.load(std::memory_order_relaxed);
    const size_t n = std::min(count, written_.load(std::memory_order_acquire) - r);
    read_.store(r + n, std::memory_order_release);
    return n;
}

}  // namespace engine
