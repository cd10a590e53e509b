#pragma once
// Sound data: interleaved float PCM in [-1, 1], mono or stereo, at its own sample rate. A clip is
// immutable once made and shared by every source that plays it (std::shared_ptr), so a source
// can never outlive the samples it reads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // Null (with a logged error) when channels is not 1 or 2, the rate is not positive or the
    // sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // Reads a WAV file (16-bit PCM or 32-bit float); null with a logged error when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // sample rate in Hz
    int samples() const { return frames_; }       // frames: samples per channel
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }  // interleaved

private:
    struct Token {};

public:
    AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> samples);

private:
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> data_;
};

}  // namespace engine
