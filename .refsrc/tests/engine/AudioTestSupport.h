/*
 * Lets audio tests pull frames from the mixer by hand and read gains or pitch from the result. A
 * test builds a clip, hands it to MakeSource, calls Play, then takes samples through Render or
 * Steady and measures them with the free functions. Rendering moves playback on, so the order of
 * calls in a test matters.
 */
#pragma once
// Shared helpers for the audio tests: a headless engine with the audio system, simple clips and
// measurements on rendered stereo buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> SineClip(float frequency, float seconds, int rate = 48000) {
    return engine::Synth::ToClip("sine", engine::Synth::Sine(frequency, seconds, rate), rate);
}

// A constant signal: gains show up as exact sample values.
inline std::shared_ptr<engine::AudioClip> ConstantClip(float value, float seconds, int rate = 48000) {
    return engine::Synth::ToClip("dc", engine::Synth::Buffer(engine::Synth::Frames(seconds, rate), value),
                                 rate);
}

struct Stereo {
    std::vector<float> left, right;
};

inline Stereo Split(const std::vector<float>& interleaved) {
    Stereo s;
    // A trailing sample without a partner is dropped, and empty input gives two empty channels.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        s.left.push_back(interleaved[i]);
        s.right.push_back(interleaved[i + 1]);
    }
    return s;
}

inline float PeakOf(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
}

// Frequency from upward zero crossings, interpolated between samples.
inline double FrequencyOf(const std::vector<float>& v, int rate) {
    // Negative means no crossing seen yet. The first crossing only marks the start, so crossings
    // counts whole periods between first and last.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i - 1] < 0.0f && v[i] >= 0.0f) {
            // The strict test on the left sample keeps the divisor from being zero. Going from
            // -0.25 to 0.75 crosses a quarter of the way: -0.25 / -1 = 0.25.
            const double at = static_cast<double>(i - 1) + v[i - 1] / (v[i - 1] - v[i]);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    // Fewer than two upward crossings span no full period, and the division below would be 0 / 0.
    if (crossings == 0) return 0.0;
    return crossings / ((last - first) / rate);
}

class AudioFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    // Must stay below engine, since members are initialised in the order they are declared.
    engine::AudioSystem& audio = engine.AddSystem<engine::AudioSystem>();

    // Pause and volume are static on the listener and outlive the engine, so they are reset on
    // both sides of a test to keep one test from silencing the next.
    void SetUp() override { ResetListener(); }
    void TearDown() override { ResetListener(); }
    static void ResetListener() {
        engine::AudioListener::SetPause(false);
        engine::AudioListener::SetVolume(1.0f);
    }

    engine::AudioSource& MakeSource(std::shared_ptr<engine::AudioClip> clip, bool loop = false,
                                    const engine::Vector3& position = engine::Vector3(0.0f)) {
        engine::GameObject& o = engine::GameObject::Create("source");
        o.transform().SetPosition(position);
        auto& s = o.AddComponent<engine::AudioSource>();
        // Nothing is heard until the test calls Play itself.
        s.SetPlayOnAwake(false);
        s.SetClip(std::move(clip));
        s.SetLoop(loop);
        return s;
    }

    std::vector<float> Render(int frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        audio.MixFrames(out.data(), frames);
        return out;
    }
    // Renders past the gain ramp of the first block and returns the steady frames after it.
    Stereo Steady(int frames) {
        // This block also uses up clip time: a clip that does not loop must outlast the block plus
        // the frames asked for.
        Render(engine::AudioRenderer::kBlockFrames);
        return Split(Render(frames));
    }
};

}  // namespace audiotest
