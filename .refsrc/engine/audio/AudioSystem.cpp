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
    pendingFrames_ -= static_cast<double>(frames);
    // Playback advances by the whole frame; of a frame longer than the device queues, only the
    // newest part is handed over (the rest would be dropped as stale anyway).
    const std::int64_t heard = device_ ? std::min<std::int64_t>(frames, device_->maxSubmitFrames()) : 0;
    for (std::int64_t unheard = frames - heard; unheard > 0;) {
        const int n = static_cast<int>(std::min<std::int64_t>(unheard, kChunkFrames));
        renderer_.Advance(n);
        unheard -= n;
    }
    for (std::int64_t left = heard; left > 0;) {
        const int n = static_cast<int>(std::min<std::int64_t>(left, kChunkFrames));
        renderer_.Render(scratch_.data(), n);
        device_->Submit(scratch_.data(), n);
        left -= n;
    }
}

}  // namespace engine
