#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

// Points SDL's audio at a driver for the length of a test.
struct AudioDriver {
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

std::vector<float> ReadFloats(const std::string& path) {
    std::vector<float> samples(std::filesystem::file_size(path) / sizeof(float));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

void WaitUntilPlayed(const AudioSystem& audio) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.device()->queuedFrames() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(audio.device()->queuedFrames(), 0u);
}

}  // namespace

TEST(AudioDeviceTest, WithoutADeviceItWarnsOnceAndStillKeepsTime) {
    AudioDriver driver("no-such-driver");
    LogCapture cap;
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>(true);
    EXPECT_FALSE(audio.deviceOpen());
    const auto warnings = cap.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("No audio device (")) << warnings[0];

    auto& s = GameObject::Create("s").AddComponent<AudioSource>();
    s.SetClip(ConstantClip(0.1f, 0.5f));
    s.Play();
    engine.StepFrames(29);
    EXPECT_TRUE(s.isPlaying());
    engine.StepFrames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.framesMixed(), 30 * 800);
}

// SDL's disk driver plays into a file in real time, through the same callback a sound card uses.
TEST(AudioDeviceTest, TheMixReachesTheDeviceThroughTheCallback) {
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("kestova_disk_audio_" + std::to_string(getpid()) + ".raw"))
                                 .string();
    std::filesystem::remove(path);
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    {
        Engine engine;
        auto& audio = engine.AddSystem<AudioSystem>(true);
        if (!audio.deviceOpen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
        auto& s = GameObject::Create("s").AddComponent<AudioSource>();
        s.SetClip(SineClip(1000, 1.0f));
        s.SetLoop(true);
        s.SetVolume(0.5f);
        s.Play();
        engine.Step(0.1f);  // 4800 frames in one go (no gap while queuing), inside the latency bound
        EXPECT_EQ(audio.device()->framesDropped(), 0);
        WaitUntilPlayed(audio);
    }  // closing the device flushes the file

    std::vector<float> samples(std::filesystem::file_size(path) / sizeof(float));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // Silence while the cushion builds, then every mixed frame in order (the sine starts at an
    // exact 0, so the first non-zero frame is the mix's second), then silence again.
    const Stereo out = Split(samples);
    size_t first = 0;
    while (first < out.left.size() && out.left[first] == 0.0f) ++first;
    ASSERT_GE(out.left.size(), first + 4799) << "the mix did not reach the device";
    for (size_t i = 0; i < 4799; ++i) {
        const double expect =
            0.5 * std::sin(2.0 * 3.141592653589793 * 1000.0 * static_cast<double>(i + 1) / 48000.0);
        ASSERT_NEAR(out.left[first + i], expect, 1e-4) << i;
        ASSERT_EQ(out.right[first + i], out.left[first + i]) << i;
    }
    for (size_t i = first + 4799; i < out.left.size(); ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    std::filesystem::remove(path);
}

// After a long frame (a scene load) the device must not lag the game by the whole frame.
TEST(AudioDeviceTest, ALongFrameCostsStaleAudioNotLatency) {
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("kestova_disk_stall_" + std::to_string(getpid()) + ".raw"))
                                 .string();
    std::filesystem::remove(path);
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    std::int64_t dropped = 0, submitted = 0;
    {
        Engine engine;
        auto& audio = engine.AddSystem<AudioSystem>(true);
        if (!audio.deviceOpen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
        // 2 s at 0.2, then 1 s at 0.3.
        Synth::Buffer level(Synth::Frames(3.0f, 48000), 0.2f);
        std::fill(level.begin() + 96000, level.end(), 0.3f);
        auto& s = GameObject::Create("s").AddComponent<AudioSource>();
        s.SetClip(Synth::ToClip("levels", level, 48000));
        s.Play();
        submitted = audio.device()->maxSubmitFrames();  // of the stall, only its newest part
        engine.Step(2.0f);                              // a stalled frame: playback still moves on by 2 s
        EXPECT_NEAR(s.time(), 2.0f, 1e-4f);
        engine.Step(1.0f / 60.0f);
        WaitUntilPlayed(audio);
        dropped = audio.device()->framesDropped();
    }
    const Stereo out = Split(ReadFloats(path));
    size_t old = 0, fresh = 0;
    for (float x : out.left) {
        if (x == 0.0f) continue;
        ASSERT_TRUE(std::abs(x - 0.2f) < 1e-6f || std::abs(x - 0.3f) < 1e-6f) << x;
        if (std::abs(x - 0.2f) < 1e-6f) {
            ASSERT_EQ(fresh, 0u) << "stale audio after fresh audio";
            ++old;
        } else {
            ++fresh;
        }
    }
    EXPECT_EQ(fresh, 800u);  // the frame after the stall is heard whole
    const auto bound = static_cast<size_t>(SdlAudioDevice::kMaxLatencySeconds * 48000) + 1600;
    EXPECT_LE(old + fresh, bound);
    EXPECT_LT(submitted, 96000);
    EXPECT_EQ(static_cast<std::int64_t>(old) + dropped, submitted);  // heard, or dropped as stale
    std::filesystem::remove(path);
}
