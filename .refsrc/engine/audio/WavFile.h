#pragma once
// RIFF/WAVE reading and writing for audio clips. Reads 16-bit PCM and 32-bit float, mono or stereo
// (also in the extensible header); writes either. Anything else is refused with one logged error
// naming the file and the reason, never a crash.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class WavFormat { Pcm16, Float32 };

class WavFile {
public:
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // `source` names the data in the error message (a path, usually).
    static std::shared_ptr<AudioClip> Parse(std::span<const std::uint8_t> bytes, const std::string& source);

    static std::vector<std::uint8_t> Encode(const AudioClip& clip, WavFormat format);
    // False with a logged error when the file cannot be written.
    static bool Save(const std::string& path, const AudioClip& clip, WavFormat format = WavFormat::Pcm16);
};

}  // namespace engine
