#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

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
    const std::string path = (std::filesystem::path(testing::TempDir()) / "kestova_disk_audio.raw").string();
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
        engine.StepFrames(10);  // 8000 frames, well inside the ring
        EXPECT_EQ(audio.device()->framesDropped(), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.device()->queuedFrames() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(audio.device()->queuedFrames(), 0u);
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
    ASSERT_GE(out.left.size(), first + 7999) << "the mix did not reach the device";
    for (size_t i = 0; i < 7999; ++i) {
        const double expect =
            0.5 * std::sin(2.0 * 3.141592653589793 * 1000.0 * static_cast<double>(i + 1) / 48000.0);
        ASSERT_NEAR(out.left[first + i], expect, 1e-4) << i;
        ASSERT_EQ(out.right[first + i], out.left[first + i]) << i;
    }
    for (size_t i = first + 7999; i < out.left.size(); ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    std::filesystem::remove(path);
}
