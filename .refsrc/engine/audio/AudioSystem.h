#pragma once
// Audio in the engine's frame: once per frame (after rendering) the mixers' snapshot blends move
// on by the unscaled frame time, and that much time of every source is mixed and handed to the
// sound device. Without a device (headless, or none opens: one warning) the same mix runs into a
// discarded buffer, so playback time, clip ends and loops behave exactly as they would audibly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioRenderer.h"
#include "engine/core/System.h"

namespace engine {

class SdlAudioDevice;

class AudioSystem : public System {
public:
    static constexpr int kSampleRate = AudioRenderer::kSampleRate;

    // useDevice false: the silent output only.
    explicit AudioSystem(bool useDevice = false);
    ~AudioSystem() override;

    void MixAudio(float unscaledDeltaTime) override;

    // Mixes `frames` stereo frames (2 * frames floats, interleaved L R) and advances playback by
    // them, as MixAudio does; for tests and tools. Snapshots are not advanced.
    void MixFrames(float* out, int frames) { renderer_.Render(out, frames); }

    bool deviceOpen() const { return device_ != nullptr; }
    const SdlAudioDevice* device() const { return device_.get(); }
    std::int64_t framesMixed() const { return renderer_.framesRendered(); }

private:
    AudioRenderer renderer_;
    std::unique_ptr<SdlAudioDevice> device_;
    std::vector<float> scratch_;
    double pendingFrames_ = 0.0;  // fractional frames carried to the next frame
};

}  // namespace engine
