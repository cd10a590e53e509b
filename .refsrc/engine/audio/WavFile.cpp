/*
 * Turns RIFF/WAVE bytes into clips of float samples and clips back into bytes. Load reads the
 * whole file into memory and hands it to Parse, which walks the chunks first, then checks the
 * format as a whole, and only then decodes samples. Save goes the other way through Encode, which
 * builds the complete file image in memory before anything is opened. Refusals while reading go
 * through Fail, so the caller gets a null clip and the log gets the reason.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, so it needs neither an aligned pointer nor a little-endian
// host: the bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must have checked that the
// bytes exist.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::shared_ptr<AudioClip> Fail(const std::string& source, const std::string& reason) {
    Log::Error(fmt::format("Cannot load WAV '{}': {}", source, reason));
    return nullptr;
}

std::string ClipName(const std::string& source) {
    return std::filesystem::path(source).stem().string();
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return Fail(path, "cannot open the file");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error, so the stream is asked which it
    // was before fclose makes it unusable.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return Fail(path, "read error");
    return Parse(bytes, path);
}

std::shared_ptr<AudioClip> WavFile::Parse(std::span<const std::uint8_t> bytes, const std::string& source) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(source, "not a RIFF/WAVE file");
    // Writers often leave the RIFF size stale; the chunks themselves are checked one by one.
    const size_t end = bytes.size();

    struct Format {
        std::uint16_t tag, channels, blockAlign, bits;
        std::uint32_t rate;
    };
    // Filled during the walk and examined only after it, so fmt and data may come in either order.
    // A repeated fmt chunk replaces the earlier one, while for data the first one counts.
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;

    size_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint8_t* header = bytes.data() + pos;
        const std::string id(reinterpret_cast<const char*>(header), 4);
        const std::uint64_t size = ReadU32(header + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body at or below end, so this subtraction cannot wrap around.
        if (size > end - body)
            return Fail(source, fmt::format("chunk '{}' runs past the end of the file", id));
        if (id == "fmt ") {
            if (size < 16) return Fail(source, "fmt chunk too short");
            const std::uint8_t* p = bytes.data() + body;
            Format f{ReadU16(p), ReadU16(p + 2), ReadU16(p + 12), ReadU16(p + 14), ReadU32(p + 4)};
            if (f.tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (size < 40 || ReadU16(p + 16) < 22) return Fail(source, "extensible fmt chunk too short");
                // Offset 24 lies past the 16 basic bytes, a 2-byte extension size, 2 bytes of
                // valid bits and a 4-byte channel mask. With the tag replaced, the checks after
                // the loop treat both kinds of header alike.
                f.tag = ReadU16(p + 24);
            }
            format = f;
        } else if (id == "data" && !haveData) {
            data = bytes.subspan(body, static_cast<size_t>(size));
            haveData = true;
        }
        // A size of 5 moves on by 6. If the last chunk is odd and its pad byte is missing, pos
        // lands one past end and the loop just stops.
        pos = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }

    if (!format) return Fail(source, "no fmt chunk");
    if (!haveData) return Fail(source, "no data chunk");
    const Format& f = *format;
    const bool pcm16 = f.tag == kFormatPcm && f.bits == 16;
    const bool float32 = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm16 && !float32)
        return Fail(source,
                    fmt::format("unsupported sample format {} with {} bits (16-bit PCM and 32-bit float "
                                "are read)",
                                f.tag, f.bits));
    if (f.channels != 1 && f.channels != 2)
        return Fail(source, fmt::format("{} channels (mono and stereo are read)", f.channels));
    if (f.rate < 1000 || f.rate > 384000)
        return Fail(source, fmt::format("sample rate {} is out of range", f.rate));
    const size_t bytesPerSample = f.bits / 8;
    // 16-bit stereo must give 4, for example. Passing this check also proves blockAlign is not
    // zero, which the remainder below relies on.
    if (f.blockAlign != bytesPerSample * f.channels)
        return Fail(source, fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign,
                                        f.channels, f.bits));
    if (data.size() % f.blockAlign != 0)
        return Fail(source, fmt::format("data size {} is not a whole number of {}-byte frames", data.size(),
                                        f.blockAlign));

    std::vector<float> samples(data.size() / bytesPerSample);
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::uint8_t* p = data.data() + i * bytesPerSample;
        if (pcm16) {
            // The same scale as writing, so a round trip is exact to half a step; -32768 is -1.
            const float v = static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32767.0f;
            samples[i] = std::max(v, -1.0f);
        } else {
            const std::uint32_t bits = ReadU32(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // A NaN or infinity would poison every mix it reaches.
            samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
    return AudioClip::Create(ClipName(source), f.channels, static_cast<int>(f.rate), std::move(samples));
}

// Writes a 44-byte header followed by the samples. The sizes are 32-bit fields, so the clip must
// fit them; Save checks that before it calls.
std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip, WavFormat format) {
    const bool pcm = format == WavFormat::Pcm16;
    const std::uint16_t bits = pcm ? 16 : 32;
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.channels());
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    const std::uint32_t dataSize = static_cast<std::uint32_t>(clip.data().size() * (bits / 8));

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header, then the samples.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, pcm ? kFormatPcm : kFormatFloat);
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(clip.frequency()));
    PutU32(out, static_cast<std::uint32_t>(clip.frequency()) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bits);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (float s : clip.data()) {
        // The finite test has to come first, because clamp lets a NaN through and lround has no
        // meaningful result for one.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        if (pcm) {
            // With v inside [-1, 1] the result stays within ±32767 and fits 16 bits. 0.5 becomes
            // 16383.5, which lround takes away from zero to 16384.
            PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
        } else {
            std::uint32_t raw;
            std::memcpy(&raw, &v, sizeof raw);
            PutU32(out, raw);
        }
    }
    return out;
}

bool WavFile::Save(const std::string& path, const AudioClip& clip, WavFormat format) {
    // Counts 4 bytes a sample, the larger of the two formats, and the 64 leaves room for the
    // header, so the size fields in Encode cannot wrap.
    if (clip.data().size() * 4 > UINT32_MAX - 64) {
        Log::Error(fmt::format("Cannot write WAV '{}': the clip is too long for a WAV file", path));
        return false;
    }
    const std::vector<std::uint8_t> bytes = Encode(clip, format);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        Log::Error(fmt::format("Cannot write WAV '{}': cannot open the file", path));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
    // after a fwrite that looked complete.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Log::Error(fmt::format("Cannot write WAV '{}': write error", path));
        return false;
    }
    return true;
}

}  // namespace engine
