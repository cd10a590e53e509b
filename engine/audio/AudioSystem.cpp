/*
 * Turns elapsed unscaled time into sound. MixAudio advances the mixer, converts the delta to whole
 * sample frames, renders them chunk by chunk into scratch_ and submits each chunk to the device.
 * Without a device the rendering still runs.
 */
#include "engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChunkFrames = 1024;
}

AudioSystem::AudioSystem(bool useDevice) : scratch_(2 * kChunkFrames) {
    if (!useDevice) return;
    std::string error;
    device_ = SdlAudioDevice::Open(kSampleRate, error);
    if (!device_) Log::Warning(fmt::format("No audio device ({}); sound is mixed without output.", error));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::MixAudio(float unscaledDeltaTime) {
    if (!std::isfinite(unscaledDeltaTime) || unscaledDeltaTime <= 0.0f) return;
    AudioMixer::AdvanceAll(unscaledDeltaTime);
    pendingFrames_ += static_cast<double>(unscaledDeltaTime) * kSampleRate;
    // The epsilon keeps 1/60 s frames at a steady 800 frames despite float rounding.
    auto frames = static_cast<std::int64_t>(std::floor(pendingFrames_ + 1e-6));
    // The fraction of a frame carries over to the next call, so rounding down loses no sound over
    // time.
    pendingFrames_ -= static_cast<double>(frames);
    while (frames > 0) {
        // A 2400-frame delta goes out as 1024, 1024 and 352.
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kChunkFrames));
        renderer_.Render(scratch_.data(), n);
        if (device_) device_->Submit(scratch_.data(), n);
        frames -= n;
    }
}

}  // namespace engine
