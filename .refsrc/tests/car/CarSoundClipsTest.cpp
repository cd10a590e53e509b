#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "car/sound/CarSoundClips.h"
#include "engine/audio/Synth.h"

namespace {

// How unusual the loop point is: the share of samples inside the clip whose curvature (second
// difference) is smaller than the curvature across the loop point. A click bends the waveform
// more sharply than almost anything inside the clip; a seamless loop point is an ordinary sample.
double LoopPointRank(const std::vector<float>& s) {
    const size_t n = s.size();
    auto bend = [](float a, float b, float c) { return std::abs(a - 2.0f * b + c); };
    const float atLoop = std::max(bend(s[n - 2], s[n - 1], s[0]), bend(s[n - 1], s[0], s[1]));
    size_t smaller = 0;
    for (size_t i = 1; i + 1 < n; ++i) smaller += bend(s[i - 1], s[i], s[i + 1]) < atLoop ? 1 : 0;
    return static_cast<double>(smaller) / static_cast<double>(n - 2);
}

double Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

double Correlation(const std::vector<float>& s, size_t lag) {
    double num = 0.0, den = 0.0;
    for (size_t i = 0; i + lag < s.size(); ++i) {
        num += static_cast<double>(s[i]) * s[i + lag];
        den += static_cast<double>(s[i]) * s[i];
    }
    return num / den;
}

}  // namespace

TEST(CarSoundClipsTest, EveryClipIsMonoAtTheMixRateWithHeadroomAndALength) {
    struct Expect {
        const char* name;
        float minLength, maxLength;
    } expected[] = {
        {"engine_loop", 1.0f, 1.0f}, {"slip_asphalt", 2.0f, 2.0f},   {"slip_ground", 2.0f, 2.0f},
        {"backfire_0", 0.3f, 0.6f},  {"backfire_1", 0.3f, 0.6f},     {"backfire_2", 0.3f, 0.6f},
        {"thump_metal", 0.5f, 1.2f}, {"thump_concrete", 0.3f, 0.8f}, {"thump_plastic", 0.3f, 0.8f},
        {"thump_wood", 0.3f, 0.8f},
    };
    const auto all = CarSoundClips::All();
    ASSERT_EQ(all.size(), std::size(expected));
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& e = all[i];
        SCOPED_TRACE(e.name);
        names.insert(e.name);
        ASSERT_NE(e.clip, nullptr);
        EXPECT_EQ(e.name, expected[i].name);
        EXPECT_EQ(e.clip->name(), e.name);
        EXPECT_EQ(e.clip->channels(), 1);
        EXPECT_EQ(e.clip->frequency(), CarSoundClips::kSampleRate);
        EXPECT_GE(e.clip->length(), expected[i].minLength - 1e-4f);
        EXPECT_LE(e.clip->length(), expected[i].maxLength + 1e-4f);
        const float peak = engine::Synth::Peak(e.clip->data());
        EXPECT_GT(peak, 0.5f);   // loud enough to mix with
        EXPECT_LE(peak, 0.95f);  // never at full scale: no clipping, room for pitch interpolation
        for (float x : e.clip->data()) ASSERT_TRUE(std::isfinite(x));
    }
    EXPECT_EQ(names.size(), all.size());
}

TEST(CarSoundClipsTest, LoopsRunOnIntoTheirStartAndOneShotsStartAndEndInSilence) {
    for (const auto& e : CarSoundClips::All()) {
        SCOPED_TRACE(e.name);
        const auto& s = e.clip->data();
        if (e.loop) {
            EXPECT_LT(LoopPointRank(s), 0.99);
            // Nor does the level jump: the end is as loud as the start it runs into.
            const size_t window = CarSoundClips::kSampleRate / 50;
            const double ratio = Rms(s, s.size() - window, window) / Rms(s, 0, window);
            EXPECT_GT(ratio, 0.8);
            EXPECT_LT(ratio, 1.25);
            // The measure does see clicks: cut a tonal loop anywhere else and the joint stands out.
            // (In gravel noise any joint is lost among the stones.)
            if (e.name != "slip_ground") {
                std::vector<float> cut(s.begin() + 1000, s.end() - 1234);
                EXPECT_GT(LoopPointRank(cut), 0.99);
            }
        } else {
            EXPECT_LT(std::abs(s.front()), 1e-3f);
            for (size_t i = s.size() - 16; i < s.size(); ++i) ASSERT_LT(std::abs(s[i]), 2e-3f) << i;
        }
    }
}

TEST(CarSoundClipsTest, EngineLoopRepeatsAtTheCrankPeriodSoItFollowsPitch) {
    const auto clip = CarSoundClips::EngineLoop();
    const auto& s = clip->data();
    const auto crank =
        static_cast<size_t>(2.0f * CarSoundClips::kSampleRate / CarSoundClips::kEngineFiringHz);
    // Strongly periodic at one crank revolution (two firings), much less so half a firing off.
    EXPECT_GT(Correlation(s, crank), 0.8);
    EXPECT_LT(Correlation(s, crank / 4), 0.5);
    // Rich rather than a hum: plenty of energy left after taking out the lowest harmonics.
    std::vector<float> high = s;
    engine::Synth::HighPass(high, CarSoundClips::kSampleRate, 300.0f);
    double all = 0.0, upper = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        all += static_cast<double>(s[i]) * s[i];
        upper += static_cast<double>(high[i]) * high[i];
    }
    EXPECT_GT(upper / all, 0.3);
}

TEST(CarSoundClipsTest, RecipesAreRepeatableAndVariantsDiffer) {
    EXPECT_EQ(CarSoundClips::EngineLoop()->data(), CarSoundClips::EngineLoop()->data());
    EXPECT_EQ(CarSoundClips::GroundSlip()->data(), CarSoundClips::GroundSlip()->data());
    EXPECT_NE(CarSoundClips::AsphaltSlip()->data(), CarSoundClips::GroundSlip()->data());
    for (int a = 0; a < CarSoundClips::kBackfireVariants; ++a)
        for (int b = a + 1; b < CarSoundClips::kBackfireVariants; ++b)
            EXPECT_NE(CarSoundClips::Backfire(a)->data(), CarSoundClips::Backfire(b)->data())
                << a << " " << b;
    EXPECT_EQ(CarSoundClips::Backfire(4)->data(), CarSoundClips::Backfire(1)->data());
    EXPECT_EQ(CarSoundClips::Backfire(-1)->data(), CarSoundClips::Backfire(2)->data());
    std::set<std::vector<float>> thumps;
    for (auto surface : CarSoundClips::kSurfaces)
        thumps.insert(CarSoundClips::CollisionThump(surface)->data());
    EXPECT_EQ(thumps.size(), std::size(CarSoundClips::kSurfaces));
}
