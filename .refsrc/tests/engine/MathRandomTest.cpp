/*
 * Checks a seeded random stream and the shared static generator beside it. One group of tests pins
 * the raw bits and their order, so that a seed replays the same values; another checks the ends
 * and the evenness of the integer and float ranges; the last samples points, rotations and
 * colours. Each draw advances the stream it is made on, so comparing two streams needs the same
 * calls in the same order on both. The statistical checks use fixed seeds and therefore give the
 * same result on every run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/math/ColorUtil.h"
#include "engine/math/Vec.h"
#include "tests/engine/MathTestUtil.h"

using engine::Random;
using engine::RandomStream;
using engine::Vec;
using engine::Vector3;

namespace {

// Takes the stream by reference, so the caller's stream moves on by these draws and later calls
// continue from there.
std::vector<float> Draw(RandomStream& stream, int count) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values.push_back(stream.Value());
    return values;
}

TEST(MathRandomTest, UsesTheStandardMersenneTwister) {
    // The C++ standard fixes this: the 10000th output of a default-seeded mt19937 is 4123659995.
    // Matching it means a seed gives the same numbers with every compiler and library.
    RandomStream stream(5489u);
    for (int i = 0; i < 9999; ++i) stream.NextUInt();
    EXPECT_EQ(stream.NextUInt(), 4123659995u);
}

TEST(MathRandomTest, SameSeedSameSequence) {
    RandomStream a(42), b(1);
    b.InitState(42);
    EXPECT_EQ(Draw(a, 50), Draw(b, 50));
    // Both streams stand at the same place after the 50 draws above. Mixing integer and sphere
    // draws then shows that each kind of call uses up equally many raw numbers on both sides.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.OnUnitSphere(), b.OnUnitSphere());
    }
    RandomStream c(43);
    RandomStream d(42);
    EXPECT_NE(Draw(c, 10), Draw(d, 10));

    // The shared stream restarts the same way, and a separate stream does not disturb it.
    Random::InitState(99);
    const float first = Random::Value();
    const int second = Random::Range(0, 1 << 30);
    Random::InitState(99);
    RandomStream other(99);
    // If this stream shared state with the static one, the extra draw would shift the two values
    // compared below.
    other.Value();
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1 << 30), second);
}

TEST(MathRandomTest, IntRangeExcludesMax) {
    RandomStream stream(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = stream.Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(stream.Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(stream.Range(5, 2), 5);
    EXPECT_EQ(stream.Range(7, 8), 7);
    // The full int span must not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span is 2^32 - 1, which does not fit in a signed int, so max - min cannot be
        // computed as one.
        const int value = stream.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST(MathRandomTest, IntRangeIsUniform) {
    // With a modulo mapping the low values of a span near 2^32 / 1.5 come up twice as often.
    RandomStream stream(11);
    const int span = 3;
    int counts[span] = {};
    for (int i = 0; i < 30000; ++i) ++counts[stream.Range(0, span)];
    // The standard deviation of one count is about 82 (the root of 30000 * 1/3 * 2/3), so 400
    // leaves nearly five of them.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);
    const int big = (1 << 30) + (1 << 29);  // 2^32 / big is about 2.67
    int low = 0;
    // A modulo would give values below 2^30 three source numbers and the rest two. The lower half
    // would then get 9/16 of the draws, about 16875, well outside the tolerance.
    for (int i = 0; i < 30000; ++i) low += stream.Range(0, big) < big / 2 ? 1 : 0;
    EXPECT_NEAR(low, 15000, 400);
}

TEST(MathRandomTest, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(RandomStream::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFu), 0.0f);  // only the top 24 bits count
    // 0x100 sets the lowest bit that counts, the first step above 0; 0xFFFFFEFF is one step below
    // the top.
    EXPECT_GT(RandomStream::UnitFromBits(0x100u), 0.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFEFFu), 1.0f);

    RandomStream stream(5);
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = stream.Range(2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 5.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // About 13 of the 20000 draws should fall within 0.002 of either end (20000 * 0.002 / 3).
    EXPECT_LT(lowest, 2.002f);
    EXPECT_GT(highest, 4.998f);
    EXPECT_EQ(stream.Range(3.0f, 3.0f), 3.0f);
}

TEST(MathRandomTest, SpherePointsAndRotations) {
    RandomStream stream(17);
    const int count = 5000;
    Vector3 insideSum(0.0f), onSum(0.0f), forwardSum(0.0f);
    float largestInside = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3 inside = stream.InsideUnitSphere();
        ASSERT_LE(Vec::SqrMagnitude(inside), 1.0f);
        largestInside = std::max(largestInside, Vec::Magnitude(inside));
        insideSum += inside;
        const engine::Vector2 disc = stream.InsideUnitCircle();
        ASSERT_LE(Vec::SqrMagnitude(disc), 1.0f);
        const Vector3 on = stream.OnUnitSphere();
        ASSERT_NEAR(Vec::Magnitude(on), 1.0f, 1e-5f);
        onSum += on;
        const engine::Quaternion q = stream.RotationUniform();
        ASSERT_NEAR(std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z), 1.0f, 1e-5f);
        // A uniform rotation sends a fixed vector to a uniform direction, so this sum should
        // cancel out just as onSum does.
        forwardSum += q * engine::kVectorForward;
    }
    EXPECT_GT(largestInside, 0.99f);
    // No direction is favoured: the averages sit near the centre.
    EXPECT_LT(Vec::Magnitude(insideSum / float(count)), 0.03f);
    // 5000 independent unit vectors average to a length of about 1 / sqrt(5000) = 0.014, so 0.05
    // leaves room for chance but not for a clear bias.
    EXPECT_LT(Vec::Magnitude(onSum / float(count)), 0.05f);
    EXPECT_LT(Vec::Magnitude(forwardSum / float(count)), 0.05f);
}

TEST(MathRandomTest, ColorHSVStaysWithinItsBounds) {
    RandomStream stream(23);
    for (int i = 0; i < 500; ++i) {
        const engine::Color c = stream.ColorHSV(0.0f, 1.0f, 0.5f, 0.5f, 0.2f, 0.4f, 0.3f, 0.6f);
        float h, s, v;
        engine::ColorUtil::RGBToHSV(c, h, s, v);
        // Minimum and maximum saturation are both 0.5, which pins it. Saturation and value come
        // back through RGB and need a tolerance; alpha takes no part in that conversion and is
        // compared exactly.
        ASSERT_NEAR(s, 0.5f, 1e-5f);
        ASSERT_GE(v, 0.2f - 1e-6f);
        ASSERT_LE(v, 0.4f + 1e-6f);
        ASSERT_GE(c.a, 0.3f);
        ASSERT_LE(c.a, 0.6f);
    }
    // Without an alpha range the colour comes out opaque.
    const engine::Color red = stream.ColorHSV(0, 0, 1, 1, 1, 1);
    EXPECT_TRUE(mathtest::Near(red, engine::Color(1, 0, 0, 1)));
}

}  // namespace
