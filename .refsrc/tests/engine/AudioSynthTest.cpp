/*
 * Checks the synthesiser by measuring the buffers it makes rather than comparing them with stored
 * data. Frequencies come from zero crossings, filter gain from the RMS of a steady sine, and loop
 * quality from the size of the jump at the wrap compared with the steps inside the buffer.
 * Envelopes are applied to a constant 1, so a sample is the envelope's level at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"
#include "tests/engine/AudioTestSupport.h"

using namespace engine;
using audiotest::FrequencyOf;
using audiotest::PeakOf;

namespace {

constexpr int kRate = 48000;

// Largest step between neighbouring samples inside the buffer.
float LargestStep(const Synth::Buffer& b) {
    float m = 0.0f;
    for (size_t i = 1; i < b.size(); ++i) m = std::max(m, std::abs(b[i] - b[i - 1]));
    return m;
}

// Amplitude of a sine from its RMS (sample peaks of high tones miss the crest), after the filter settled.
float SteadyAmplitude(Synth::Buffer b) {
    // Taken by value, so trimming leaves the caller's buffer alone. The mean square of a sine of
    // amplitude A is A * A / 2, hence the factor 2 under the root. The buffer must be longer than
    // the 0.05 s cut off here, or nothing is left to average.
    Synth::TrimStart(b, kRate, 0.05f);
    double sum = 0.0;
    for (float x : b) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(2.0 * sum / static_cast<double>(b.size())));
}

}  // namespace

TEST(AudioSynthTest, OscillatorsHaveTheirFrequency) {
    EXPECT_NEAR(FrequencyOf(Synth::Sine(441, 1, kRate), kRate), 441, 0.5);
    const Synth::Buffer saw = Synth::Saw(441, 1, kRate);
    EXPECT_NEAR(FrequencyOf(saw, kRate), 441, 1.0);
    EXPECT_LT(PeakOf(saw), 1.1f);
    EXPECT_NEAR(FrequencyOf(Synth::Square(441, 1, kRate), kRate), 441, 1.0);

    // The pitch rises by equal ratios: 100 * 10^t after t seconds. The first 4800 samples cover
    // 0.1 s and centre on t = 0.05, about 112 Hz; the last 4800 centre on t = 0.95, about 891 Hz.
    const Synth::Buffer sweep = Synth::Sweep(100, 1000, 1, kRate);
    const Synth::Buffer head(sweep.begin(), sweep.begin() + 4800), tail(sweep.end() - 4800, sweep.end());
    EXPECT_NEAR(FrequencyOf(head, kRate), 100 * std::pow(10.0, 0.05), 5);  // mean over the first tenth
    EXPECT_NEAR(FrequencyOf(tail, kRate), 1000 * std::pow(10.0, -0.05), 30);

    // Partials at or above Nyquist are left out rather than folded back.
    const Synth::Buffer h =
        Synth::Harmonics(1000, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f},
                         {}, 0.1f, kRate);
    // The 0.5 belongs to the 25th partial, 25000 Hz, above the 24000 Hz limit. Were it folded back
    // it would add to the 1000 Hz tone and raise the peak above 1.
    EXPECT_NEAR(PeakOf(h), 1.0f, 1e-3f);
}

TEST(AudioSynthTest, HarmonicsLoopSeamlesslyWhenTheLengthFitsThePeriod) {
    const std::vector<float> amps{1.0f, 0.5f, 0.3f, 0.2f}, phases{0.3f, 1.1f, 2.0f, 0.7f};
    const Synth::Buffer loop = Synth::Harmonics(50, amps, phases, 1.0f, kRate);
    // One sample longer, so its last sample is number 48000. At 50 Hz a period is 960 samples and
    // 1 s holds exactly 50 of them, so that sample must equal sample 0.
    const Synth::Buffer longer = Synth::Harmonics(50, amps, phases, 1.0f + 1.0f / kRate, kRate);
    ASSERT_EQ(longer.size(), loop.size() + 1);
    EXPECT_NEAR(longer.back(), loop.front(), 1e-5f);  // the sample after the end is the start
}

TEST(AudioSynthTest, FiltersPassAndStop) {
    struct Case {
        const char* name;
        void (*filter)(Synth::Buffer&, int, float, float);
        float cutoff, tone;
        float lo, hi;  // expected amplitude range
    } cases[] = {
        {"low pass keeps low", &Synth::LowPass, 1000, 100, 0.95f, 1.05f},
        {"low pass stops high", &Synth::LowPass, 1000, 8000, 0.0f, 0.03f},
        {"high pass keeps high", &Synth::HighPass, 1000, 8000, 0.95f, 1.05f},
        {"high pass stops low", &Synth::HighPass, 1000, 100, 0.0f, 0.03f},
        {"band pass keeps centre", &Synth::BandPass, 2000, 2000, 0.95f, 1.05f},
        {"band pass stops far", &Synth::BandPass, 2000, 100, 0.0f, 0.06f},
    };
    for (const Case& c : cases) {
        Synth::Buffer b = Synth::Sine(c.tone, 0.3f, kRate);
        c.filter(b, kRate, c.cutoff, c.filter == &Synth::BandPass ? 2.0f : 0.7071f);
        const float peak = SteadyAmplitude(b);
        EXPECT_GE(peak, c.lo) << c.name;
        EXPECT_LE(peak, c.hi) << c.name;
    }
    Synth::Buffer low = Synth::Sine(8000, 0.3f, kRate);
    Synth::OnePoleLowPass(low, kRate, 200);
    // 8000 Hz is 40 times the cutoff, so one pole leaves about 1/40 = 0.025.
    EXPECT_LT(SteadyAmplitude(low), 0.05f);
}

TEST(AudioSynthTest, NoiseIsRepeatableAndLoopsWithoutAJump) {
    EXPECT_EQ(Synth::Noise(0.1f, kRate, 7), Synth::Noise(0.1f, kRate, 7));
    EXPECT_NE(Synth::Noise(0.1f, kRate, 7), Synth::Noise(0.1f, kRate, 8));
    const Synth::Buffer white = Synth::Noise(1.0f, kRate, 3);
    EXPECT_LE(PeakOf(white), 1.0f);
    EXPECT_GT(PeakOf(white), 0.99f);

    // MakeLoop spends the 0.2 s crossfade, so 1.2 s of noise gives a 1 s loop. The low pass comes
    // first because it keeps neighbouring samples close together; in white noise a jump at the
    // wrap would not stand out.
    Synth::Buffer rumble = Synth::Noise(1.2f, kRate, 11);
    Synth::LowPass(rumble, kRate, 300);
    const Synth::Buffer loop = Synth::MakeLoop(rumble, kRate, 0.2f);
    EXPECT_EQ(loop.size(), Synth::Frames(1.0f, kRate));
    // Without the crossfade the wrap would jump between unrelated values.
    EXPECT_GT(std::abs(rumble[Synth::Frames(1.0f, kRate) - 1] - rumble[0]), 3 * LargestStep(loop));
    EXPECT_LE(std::abs(loop.back() - loop.front()), LargestStep(loop));
}

TEST(AudioSynthTest, EnvelopesShapeTheLevel) {
    Synth::Buffer b(kRate, 1.0f);  // 1 s of 1
    // Attack covers samples 0 to 4800, decay 4800 to 9600, and release the last 9600, from 38400
    // on. The segments are straight lines, so half way down the decay from 1 to 0.5 is 0.75.
    Synth::Adsr(b, kRate, 0.1f, 0.1f, 0.5f, 0.2f);
    EXPECT_NEAR(b[2400], 0.5f, 1e-3f);    // half way up the attack
    EXPECT_NEAR(b[7200], 0.75f, 1e-3f);   // half way down the decay
    EXPECT_NEAR(b[24000], 0.5f, 1e-6f);   // sustain
    EXPECT_NEAR(b[43200], 0.25f, 1e-3f);  // half way through the release
    EXPECT_NEAR(b.back(), 0.0f, 1e-4f);

    Synth::Buffer d(kRate, 1.0f);
    Synth::Decay(d, kRate, 0.0f, 0.1f);
    // 4800 samples are 0.1 s, one time constant, so the level is down to 1/e, about 0.368.
    EXPECT_NEAR(d[4800], std::exp(-1.0f), 1e-3f);

    // At 1000 samples per second each fade spans 10 of the 100 samples, which leaves the middle
    // untouched.
    Synth::Buffer f(100, 1.0f);
    Synth::FadeIn(f, 1000, 0.01f);
    Synth::FadeOut(f, 1000, 0.01f);
    EXPECT_EQ(f.front(), 0.0f);
    EXPECT_EQ(f.back(), 0.0f);
    EXPECT_EQ(f[50], 1.0f);
}
