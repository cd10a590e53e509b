#pragma once
// The mix itself, shared by the sound device and the silent (headless) output: renders every
// enabled source into interleaved stereo float frames at kSampleRate and advances their playback
// by exactly the frames rendered. The silent output advances without making samples, by the same
// arithmetic, so sources end, loop and report `time` identically with or without a device. Main
// thread only.
#include <cstdint>
#include <vector>

namespace engine {

class AudioSource;

class AudioRenderer {
public:
    static constexpr int kSampleRate = 48000;
    // Gains ramp across a block, so volume, pan and snapshot changes do not click.
    static constexpr int kBlockFrames = 256;
    // Sources heard at once; the rest advance silently (see AudioSource's rules).
    static constexpr int kMaxRealVoices = 32;

    // Overwrites `frames` stereo frames (2 * frames floats) of `out`.
    void Render(float* out, int frames);
    // What Render does to the sources and the listener's volume ramp, without the samples: for
    // frames nobody hears (headless, or a frame longer than the device queues).
    void Advance(int frames);
    std::int64_t framesRendered() const { return framesRendered_; }

private:
    template <bool Silent>
    void RenderBlock(float* out, int frames);
    template <bool Silent>
    static void MixSource(AudioSource& source, float* out, int frames);

    struct Candidate {
        AudioSource* source;
        float loudness;
    };
    std::vector<Candidate> candidates_;  // kept between blocks: no allocation per block
    std::int64_t framesRendered_ = 0;
    float lastVolume_ = -1.0f;  // listener volume of the previous block; negative: none yet
};

}  // namespace engine
