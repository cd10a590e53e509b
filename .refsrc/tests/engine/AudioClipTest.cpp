/*
 * Checks the creation of audio clips and the reading and writing of WAV data, mostly with files
 * built byte by byte in memory. The helpers build on each other: U16 and U32 append numbers, the
 * format and sample helpers make chunk bodies from them, Chunk adds an id and a size, and Riff
 * wraps the result, so a test can spoil one field and leave the rest valid. Parse takes such bytes
 * directly, while the round trip and the file error tests go through real paths. Refused input
 * gives a null clip and an error in the log, which LogCapture collects for the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF files need: 0x1234 becomes 34 12. Bits above the lower 16 are dropped.
void U16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void U32(Bytes& b, std::uint32_t v) {
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}

// The default claimedSize stands for "use the body's real size". It is UINT32_MAX - 1 because
// UINT32_MAX itself is a size one of the tests has to claim. The id must have four characters,
// hence the space in "fmt ".
Bytes Chunk(const char* id, const Bytes& body, std::uint32_t claimedSize = UINT32_MAX - 1) {
    Bytes b(id, id + 4);
    U32(b, claimedSize == UINT32_MAX - 1 ? static_cast<std::uint32_t>(body.size()) : claimedSize);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The padding byte is not counted in the size: a body of 3
    // bytes says 3 but takes up 4.
    if (body.size() % 2 == 1) b.push_back(0);
    return b;
}

// The 16-byte format body. A blockAlign of -1 derives the value, 2 channels of 16 bits giving 4;
// any other value from 0 up is written as it is, so that a wrong one, even 0, can be tested.
Bytes FmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
              int blockAlign = -1) {
    const std::uint16_t align = blockAlign >= 0 ? static_cast<std::uint16_t>(blockAlign)
                                                : static_cast<std::uint16_t>(channels * bits / 8);
    Bytes b;
    U16(b, tag);
    U16(b, channels);
    U32(b, rate);
    U32(b, rate * align);
    U16(b, align);
    U16(b, bits);
    return b;
}

// Carries the tag 0xFFFE and puts the real format in the first two bytes of the GUID. The default
// cbSize of 22 counts what follows it: 2 + 4 + 16 bytes. Passing another cbSize changes only the
// claim, not the bytes written.
Bytes Extensible(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint16_t cbSize = 22) {
    Bytes b = FmtBody(0xFFFE, channels, rate, bits);
    U16(b, cbSize);
    U16(b, bits);                     // valid bits
    U32(b, channels == 2 ? 3u : 4u);  // speaker mask
    U16(b, subFormat);                // GUID: format tag, then the fixed tail
    const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

// The cast through int16_t keeps negative samples in two's complement: -2 is stored as 0xFFFE.
Bytes Pcm16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) U16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}

// The size field counts the form type and the chunks but not the first 8 bytes. Both tags can be
// replaced to make files that are not RIFF or not WAVE.
Bytes Riff(std::initializer_list<Bytes> chunks, const char* riff = "RIFF", const char* wave = "WAVE") {
    Bytes body(wave, wave + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b(riff, riff + 4);
    U32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The process id keeps test processes that run at the same time from using each other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("kestova_" + std::to_string(getpid()) + "_" + name))
        .string();
}

}  // namespace

// Sample counts are chosen so that one thing is wrong at a time: 6 samples would divide evenly
// into 3 channels, while 5 samples cannot fill 2-channel frames.
TEST(AudioClipTest, CreateRejectsWhatCannotBePlayed) {
    struct Case {
        int channels, rate;
        size_t samples;
        const char* error;
    } cases[] = {
        {3, 48000, 6, "Audio clip 'c': 3 channels (only mono and stereo are played)"},
        {0, 48000, 6, "Audio clip 'c': 0 channels (only mono and stereo are played)"},
        {1, 0, 6, "Audio clip 'c': sample rate 0 is not positive"},
        {2, 44100, 5, "Audio clip 'c': 5 samples is not a whole number of 2-channel frames"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        EXPECT_EQ(AudioClip::Create("c", c.channels, c.rate, std::vector<float>(c.samples)), nullptr);
        EXPECT_TRUE(cap.Contains(LogType::Error, c.error)) << c.error;
    }
    auto clip = AudioClip::Create("ok", 2, 22050, std::vector<float>(2 * 11025));
    ASSERT_NE(clip, nullptr);
    // samples() counts frames, not floats: 22050 floats in stereo are 11025 frames, which last 0.5
    // s at 22050 Hz.
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->name(), "ok");
}

TEST(AudioClipTest, WavRoundTripKeepsRateChannelsAndSamples) {
    for (int channels : {1, 2}) {
        for (int rate : {22050, 48000}) {
            for (WavFormat format : {WavFormat::Pcm16, WavFormat::Float32}) {
                std::vector<float> samples;
                samples.reserve(static_cast<std::size_t>(1000 * channels) + 4);
                for (int i = 0; i < 1000 * channels; ++i) samples.push_back(std::sin(0.01f * i) * 0.9f);
                // The sine stays within 0.9, so full scale is added by hand in both directions.
                samples.insert(samples.end(), {1.0f, -1.0f});
                if (channels == 1) samples.insert(samples.end(), {0.0f, 0.25f});
                auto clip = AudioClip::Create("tone", channels, rate, samples);
                ASSERT_NE(clip, nullptr);
                const std::string path = TempPath("roundtrip.wav");
                ASSERT_TRUE(WavFile::Save(path, *clip, format));
                auto back = AudioClip::LoadWav(path);
                ASSERT_NE(back, nullptr);
                const bool pcm = format == WavFormat::Pcm16;
                SCOPED_TRACE(testing::Message() << channels << " ch " << rate << (pcm ? " pcm16" : " float"));
                EXPECT_EQ(back->channels(), channels);
                EXPECT_EQ(back->frequency(), rate);
                EXPECT_EQ(back->samples(), clip->samples());
                // The name comes from the file, not from the clip that was saved: "tone" is not
                // kept.
                EXPECT_EQ(back->name(), std::filesystem::path(path).stem().string());
                ASSERT_EQ(back->data().size(), samples.size());
                for (size_t i = 0; i < samples.size(); ++i) {
                    // 16-bit storage has steps of 1/32767, and rounding to the nearest is at most
                    // half a step off; the extra 0.0001 leaves room for float error. Float samples
                    // must come back exactly.
                    if (pcm)
                        ASSERT_NEAR(back->data()[i], samples[i], 0.5001f / 32767.0f) << i;
                    else
                        ASSERT_EQ(back->data()[i], samples[i]) << i;
                }
                std::filesystem::remove(path);
            }
        }
    }
}

TEST(AudioClipTest, OutOfRangeSamplesAreClampedWhenWrittenAndRead) {
    // Create accepts these values as they are; the limits are applied on the way through Encode
    // and Parse, where NaN turns into silence.
    auto clip = AudioClip::Create("loud", 1, 8000, {1.5f, -2.0f, std::nanf("")});
    for (WavFormat format : {WavFormat::Pcm16, WavFormat::Float32}) {
        auto back = WavFile::Parse(WavFile::Encode(*clip, format), "loud.wav");
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->data()[0], 1.0f, 1e-4f);
        EXPECT_NEAR(back->data()[1], -1.0f, 1e-4f);
        EXPECT_EQ(back->data()[2], 0.0f);
    }
    // A float file with values beyond full scale or not numbers at all.
    Bytes data;
    for (float v : {3.0f, std::numeric_limits<float>::infinity(), std::nanf(""), -0.5f}) {
        std::uint32_t raw;
        // Copies the bit pattern, which puts the float into the file unchanged and without passing
        // through the writer.
        std::memcpy(&raw, &v, 4);
        U32(data, raw);
    }
    auto odd = WavFile::Parse(Riff({Chunk("fmt ", FmtBody(3, 1, 8000, 32)), Chunk("data", data)}), "odd.wav");
    ASSERT_NE(odd, nullptr);
    // Too large and not finite are treated differently: 3.0 is clamped to 1.0, but infinity
    // becomes 0 like NaN.
    EXPECT_EQ(odd->data(), (std::vector<float>{1.0f, 0.0f, 0.0f, -0.5f}));
}

TEST(AudioClipTest, ReadsTheHeaderVariantsWritersProduce) {
    // Extensible header, float stereo.
    Bytes floats;
    for (float v : {0.5f, -0.5f}) {
        std::uint32_t raw;
        std::memcpy(&raw, &v, 4);
        U32(floats, raw);
    }
    auto ext = WavFile::Parse(Riff({Chunk("fmt ", Extensible(3, 2, 44100, 32)), Chunk("data", floats)}), "x");
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->channels(), 2);
    EXPECT_EQ(ext->data(), (std::vector<float>{0.5f, -0.5f}));

    // An odd-sized chunk (padded) before the format, the data before the format, junk after it
    // and a stale RIFF size.
    Bytes b = Riff({Chunk("LIST", Bytes{'a', 'b', 'c'}), Chunk("data", Pcm16({32767, -32768, -32767})),
                    Chunk("fmt ", FmtBody(1, 1, 11025, 16)), Chunk("junk", Bytes(7, 0xEE))});
    // Overwrites the low half of the RIFF size at offset 4, so it claims at least 65535 bytes. The
    // reader has to go by the real length instead.
    b[4] = 0xFF;
    b[5] = 0xFF;
    auto clip = WavFile::Parse(b, "sounds/odd.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "odd");
    EXPECT_EQ(clip->frequency(), 11025);
    // Samples are scaled by 1/32767, so -32767 is already -1.0 and -32768, slightly beyond it, is
    // clamped to the same value.
    EXPECT_EQ(clip->data(), (std::vector<float>{1.0f, -1.0f, -1.0f}));
}

TEST(AudioClipTest, BadWavFilesLogOneErrorAndGiveNoClip) {
    const Bytes fmtMono = Chunk("fmt ", FmtBody(1, 1, 48000, 16));
    const Bytes dataMono = Chunk("data", Pcm16({1, 2, 3, 4}));
    Bytes truncatedData = Riff({fmtMono, Chunk("data", Pcm16({1, 2, 3, 4}), 1000)});
    // A chunk size this large would wrap if it were added to an offset in 32 bits, so it tests how
    // the end of the chunk is compared.
    Bytes hugeChunk = Riff({fmtMono, Chunk("data", Pcm16({1, 2}), 0xFFFFFFFFu)});
    Bytes cutShort = Riff({fmtMono, dataMono});
    cutShort.resize(cutShort.size() - 3);  // the data chunk loses its last bytes
    // Some cases also fix the order of the checks: the ADPCM one has a block align that does not
    // fit its bits either, yet the sample format must be reported. In "partial frame" the chunk is
    // padded to 4 bytes, but the message has to name the 3 that are data.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"only a RIFF tag", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a RIFF/WAVE file"},
        {"big-endian RIFX", Riff({fmtMono, dataMono}, "RIFX"), "not a RIFF/WAVE file"},
        {"not WAVE", Riff({fmtMono, dataMono}, "RIFF", "AVI "), "not a RIFF/WAVE file"},
        {"no chunks", Riff({}), "no fmt chunk"},
        {"no fmt", Riff({dataMono}), "no fmt chunk"},
        {"no data", Riff({fmtMono}), "no data chunk"},
        {"short fmt", Riff({Chunk("fmt ", Bytes(14, 0)), dataMono}), "fmt chunk too short"},
        {"short extensible", Riff({Chunk("fmt ", Extensible(1, 1, 48000, 16, 0)), dataMono}),
         "extensible fmt chunk too short"},
        {"data past the end", truncatedData, "chunk 'data' runs past the end of the file"},
        {"size 0xFFFFFFFF", hugeChunk, "chunk 'data' runs past the end of the file"},
        {"cut short", cutShort, "chunk 'data' runs past the end of the file"},
        {"ADPCM", Riff({Chunk("fmt ", FmtBody(2, 1, 48000, 4, 256)), dataMono}),
         "unsupported sample format 2 with 4 bits (16-bit PCM and 32-bit float are read)"},
        {"8-bit", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 8)), dataMono}),
         "unsupported sample format 1 with 8 bits (16-bit PCM and 32-bit float are read)"},
        {"double", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 64)), dataMono}),
         "unsupported sample format 3 with 64 bits (16-bit PCM and 32-bit float are read)"},
        {"extensible 24-bit", Riff({Chunk("fmt ", Extensible(1, 1, 48000, 24)), dataMono}),
         "unsupported sample format 1 with 24 bits (16-bit PCM and 32-bit float are read)"},
        {"six channels", Riff({Chunk("fmt ", FmtBody(1, 6, 48000, 16)), dataMono}),
         "6 channels (mono and stereo are read)"},
        {"no channels", Riff({Chunk("fmt ", FmtBody(1, 0, 48000, 16)), dataMono}),
         "0 channels (mono and stereo are read)"},
        {"rate 0", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), dataMono}), "sample rate 0 is out of range"},
        {"rate huge", Riff({Chunk("fmt ", FmtBody(1, 1, 4000000000u, 16)), dataMono}),
         "sample rate 4000000000 is out of range"},
        {"bad block align", Riff({Chunk("fmt ", FmtBody(1, 2, 48000, 16, 3)), dataMono}),
         "block align 3 does not match 2 channels of 16 bits"},
        {"zero block align", Riff({Chunk("fmt ", FmtBody(1, 1, 48000, 16, 0)), dataMono}),
         "block align 0 does not match 1 channels of 16 bits"},
        {"partial frame", Riff({fmtMono, Chunk("data", Bytes{1, 2, 3})}),
         "data size 3 is not a whole number of 2-byte frames"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        EXPECT_EQ(WavFile::Parse(c.bytes, "bad.wav"), nullptr) << c.what;
        // Compares the whole list of errors, so a second message for the same file would fail as
        // well.
        EXPECT_EQ(cap.Messages(LogType::Error),
                  std::vector<std::string>{std::string("Cannot load WAV 'bad.wav': ") + c.reason})
            << c.what;
    }
}

TEST(AudioClipTest, FileErrorsAreLoggedNotThrown) {
    // One capture serves the whole test; the path in each message tells the failures apart.
    LogCapture cap;
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/engine.wav"), nullptr);
    EXPECT_TRUE(
        cap.Contains(LogType::Error, "Cannot load WAV '/nonexistent/engine.wav': cannot open the file"));

    const std::string empty = TempPath("empty.wav");
    // Opening and closing the stream is enough to create a file of zero bytes.
    std::ofstream(empty).close();
    EXPECT_EQ(AudioClip::LoadWav(empty), nullptr);
    EXPECT_TRUE(cap.Contains(LogType::Error, "Cannot load WAV '" + empty + "': not a RIFF/WAVE file"));
    std::filesystem::remove(empty);

    // A directory opens on Linux but cannot be read.
    EXPECT_EQ(AudioClip::LoadWav(testing::TempDir()), nullptr);

    // A valid clip, so that only the path can make Save fail.
    auto clip = AudioClip::Create("c", 1, 8000, {0.0f});
    EXPECT_FALSE(WavFile::Save("/nonexistent/out.wav", *clip));
    EXPECT_TRUE(
        cap.Contains(LogType::Error, "Cannot write WAV '/nonexistent/out.wav': cannot open the file"));
}
