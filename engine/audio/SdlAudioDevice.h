#pragma once
// The sound card through SDL2: float32 stereo at the mixer's rate. The main thread hands mixed
// frames over through a lock-free ring; the device callback copies them out and plays silence
// when it runs dry, waiting for a small cushion to build up again before it resumes, so one late
// frame costs one gap rather than a crackle.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioRingBuffer.h"

namespace engine {

class SdlAudioDevice {
public:
    // Null with `error` set when SDL's audio cannot start or no device opens.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Frames that do not fit are dropped (the device is far behind; it will catch up in silence).
    void Submit(const float* frames, int count);

    std::int64_t framesDropped() const { return dropped_; }
    std::int64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    size_t queuedFrames() const { return ring_.available(); }

private:
    SdlAudioDevice(SDL_AudioDeviceID device, int bufferFrames);
    static void Callback(void* user, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    AudioRingBuffer ring_;
    size_t cushionFrames_;
    bool waitingForCushion_ = true;  // callback thread only
    std::atomic<std::int64_t> underruns_{0};
    std::int64_t dropped_ = 0;
};

}  // namespace engine
