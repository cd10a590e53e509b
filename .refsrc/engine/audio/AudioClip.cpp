/*
 * Makes sound clips from samples in memory or, through WavFile, from a file. Create validates its
 * arguments before constructing, because the constructor itself checks nothing.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {

// Members are initialised in declaration order, so frames_ reads samples.size() before data_ moves
// the samples away.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> samples)
    : channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels))),
      data_(std::move(samples)) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    // Must come first: the checks below divide by channels.
    if (channels != 1 && channels != 2) {
        Log::Error(
            fmt::format("Audio clip '{}': {} channels (only mono and stereo are played)", name, channels));
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error(fmt::format("Audio clip '{}': sample rate {} is not positive", name, frequency));
        return nullptr;
    }
    // Five samples in stereo leave a remainder of 1 and are refused; an empty list passes as a
    // clip of 0 frames.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error(fmt::format("Audio clip '{}': {} samples is not a whole number of {}-channel frames", name,
                               samples.size(), channels));
        return nullptr;
    }
    // frames_ is an int, so a larger count would not fit it.
    if (samples.size() / static_cast<size_t>(channels) > static_cast<size_t>(INT32_MAX)) {
        Log::Error(fmt::format("Audio clip '{}': too long", name));
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    return WavFile::Load(path);
}

}  // namespace engine
