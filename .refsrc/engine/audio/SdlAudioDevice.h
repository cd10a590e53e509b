#pragma once
// The sound card through SDL2: float32 stereo at the mixer's rate. The main thread hands mixed
// frames over through a lock-free ring; the device callback only copies them out (no locks, no
// allocation). It plays silence when the ring runs dry and waits for a small cushion to build up
// again before it resumes, so one late frame costs one gap rather than a crackle. The other way
// round, after a long frame (a scene load) the queue is cut back to the cushion, dropping the
// oldest audio, so sound never lags the game by more than kMaxLatencySeconds.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioRingBuffer.h"

namespace engine {

class SdlAudioDevice {
public:
    static constexpr float kMaxLatencySeconds = 0.1f;

    // Null with `error` set when SDL's audio cannot start or no device opens.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Queues mixed frames. Beyond the latency bound the callback drops the oldest queued frames,
    // down to the cushion; frames that do not fit the ring at all are dropped.
    void Submit(const float* frames, int count);
    // Most frames worth submitting in one frame: anything older would be dropped as stale.
    int maxSubmitFrames() const { return static_cast<int>(maxQueuedFrames_); }

    std::int64_t framesDropped() const { return dropped_ + skipped_.load(std::memory_order_relaxed); }
    std::int64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    size_t queuedFrames() const { return ring_.available(); }

private:
    SdlAudioDevice(SDL_AudioDeviceID device, int bufferFrames);
    static void Callback(void* user, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    AudioRingBuffer ring_;
    size_t cushionFrames_;
    size_t maxQueuedFrames_;
    std::atomic<size_t> skipRequest_{0};  // producer asks, consumer drops the oldest frames
    std::atomic<std::int64_t> skipped_{0};
    bool waitingForCushion_ = true;  // callback thread only
    std::atomic<std::int64_t> underruns_{0};
    std::int64_t dropped_ = 0;
};

}  // namespace engine
