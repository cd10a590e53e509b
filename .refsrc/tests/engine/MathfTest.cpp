/*
 * Checks the scalar math helpers: rounding and conversion to int, tolerant comparison, wrapping,
 * angles, interpolation and smoothing. Most tests run a table of inputs through one or two
 * functions and print the inputs on failure. The tables lean on the edges, such as exact halves,
 * values too large for an int, NaN, zero lengths and equal ends. The smoothing tests are small
 * simulations that feed each result and its velocity into the next call.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using engine::Mathf;

namespace {

struct RoundCase {
    float in;
    int expected;
};

// Empty because GetParam supplies all the data; the type ties the test body to the list of cases
// below.
class MathfRoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MathfRoundTest, HalvesGoToTheEvenNeighbour) {
    const RoundCase c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << c.in;
    // Round and RoundToInt must agree. Should Round return -0.0 for -0.5, this still passes, since
    // -0.0 == 0.0f.
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << c.in;
}

// Halves are exact in binary, so these are true ties: 2.5 goes down to 2 and 3.5 up to 4. The
// neighbours 2.4999 and 2.5001 show that the even rule applies to ties alone.
INSTANTIATE_TEST_SUITE_P(Cases, MathfRoundTest,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                           RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                           RoundCase{-2.5f, -2}, RoundCase{-3.5f, -4}, RoundCase{2.4999f, 2},
                                           RoundCase{2.5001f, 3}, RoundCase{-2.5001f, -3},
                                           RoundCase{7.0f, 7}));

TEST(MathfTest, IntConversionsSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Casting a float outside the int range is undefined behaviour in C++, so the range has to be
    // checked before the cast. NaN compares false with both limits and needs its own answer, 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(nan), 0);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    // A plain cast truncates towards zero and would give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // The true result, 2^31, is one more than INT_MAX, so it is held at INT_MAX.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

TEST(MathfTest, ApproximatelyScalesWithTheOperands) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the larger operand, at about a millionth of it, and has a small
    // floor near zero. In steps of the smallest denormal, 1e-44 is 7 and still equal to 0, while
    // 2e-44 is 14 and is not.
    const Case cases[] = {
        {1.0f, 1.0f, true},         {1.0f, 1.0f + 5e-7f, true},   {1.0f, 1.00001f, false},
        {0.0f, 0.0f, true},         {0.0f, 1e-45f, true},  // a few denormals apart is equal near zero
        {0.0f, 1e-44f, true},       {0.0f, 2e-44f, false},        {0.0f, 1e-30f, false},
        {1e6f, 1e6f + 0.5f, true},  // a millionth of a million is 1
        {1e6f, 1e6f + 2.0f, false}, {-3.0f, -3.0f - 1e-6f, true}, {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the operands must not change the answer, so neither may serve alone as the
        // scale.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathfTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // -0.0 compares equal to 0, so a test of the value gives 1 where a test of the sign bit would
    // give -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapAtTheirBoundaries) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has a period of length, PingPong one of twice that. For t = -0.5 and length 2, Repeat
    // gives 1.5; PingPong first wraps to 3.5 within 4 and then folds back to 4 - 3.5 = 0.5. A zero
    // length gives 0 instead of NaN.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f},  {1.0f, 2.0f, 1.0f, 1.0f},  {2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},  {4.0f, 2.0f, 0.0f, 0.0f},  {5.0f, 2.0f, 1.0f, 1.0f},
        {-1.0f, 2.0f, 1.0f, 1.0f}, {-0.5f, 2.0f, 1.5f, 0.5f}, {-3.0f, 2.0f, 1.0f, 1.0f},
        {7.5f, 2.5f, 0.0f, 2.5f},  {0.25f, 0.0f, 0.0f, 0.0f}, {-7.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat)
            << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong)
            << "PingPong(" << c.t << ", " << c.length << ")";
    }
    // A tiny negative value must not wrap to length itself after rounding.
    const float wrapped = Mathf::Repeat(-1e-9f, 360.0f);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LE(wrapped, 360.0f);
}

TEST(MathfTest, MoveTowardsLandsOnTargetWithinReach) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A negative step moves away from the target: from 0 towards 10 by -1 ends at -1.
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},  {0.0f, 10.0f, 10.0f, 10.0f}, {0.0f, 10.0f, 11.0f, 10.0f},
        {5.0f, -5.0f, 2.0f, 3.0f},  {1.0f, 1.0f, 0.0f, 1.0f},    {0.0f, 10.0f, -1.0f, -1.0f},
        {9.9f, 10.0f, 0.1f, 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    EXPECT_EQ(Mathf::MoveTowards(0.3f, 0.7f, 1.0f), 0.7f);  // exactly the target, not 0.3 + 0.4
}

TEST(MathfTest, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // The result lies above -180 and up to 180, so half a turn is +180 whichever way it is
    // written.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, 30.0f), 30.0f);
    // The result is the start plus a share of the short difference, 350 + 20 * 0.5, and is not
    // wrapped back into one turn.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped to 1
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step that covers the remaining 20 degrees returns the target as it was given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, LerpsClampAndInverseLerpHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Reversed ends work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // Equal ends would divide 0 by 0; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 3.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int step = 0; step < 300; ++step) {
        // The 300 steps cover 6 seconds, twelve times the smoothing time, which is ample for the
        // gap to close. The velocity carries over from call to call.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.02f);
        ASSERT_LE(value, 10.0f) << "step " << step;
        ASSERT_GE(value, previous) << "step " << step;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    // About smoothTime to get most of the way: after 0.5 s the gap has closed by well over half.
    float early = 0.0f, earlyVelocity = 0.0f;
    for (int step = 0; step < 25; ++step)
        early = Mathf::SmoothDamp(early, 10.0f, earlyVelocity, 0.5f, 1e9f, 0.02f);
    EXPECT_GT(early, 5.0f);
    EXPECT_LT(early, 9.5f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
    float value = 0.0f, velocity = 0.0f;
    for (int step = 0; step < 100; ++step)
        value = Mathf::SmoothDamp(value, 1000.0f, velocity, 1.0f, 10.0f, 0.02f);
    // Two seconds at no more than 10 per second.
    EXPECT_LE(value, 20.0f + 1e-3f);
    // The lower bound matters as well: without it, a value that hardly moved would also respect
    // the speed limit.
    EXPECT_GT(value, 10.0f);
    EXPECT_LE(velocity, 10.0f + 1e-3f);

    float paused = 3.0f, pausedVelocity = 2.0f;
    // With no time passed the velocity of 2 must survive, even though the value already sits on
    // its target.
    paused = Mathf::SmoothDamp(paused, 3.0f, pausedVelocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(paused, 3.0f);
    EXPECT_EQ(pausedVelocity, 2.0f);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f, velocity = 0.0f;
    for (int step = 0; step < 200; ++step)
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1e9f, 0.02f);
    // The angle settles near 370, not 10, so it is compared through DeltaAngle, which ignores
    // whole turns.
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
    EXPECT_GT(angle, 350.0f);  // went up through 360, not down through 180
}

TEST(MathfTest, FloorModWrapsNegativeIndices) {
    struct Case {
        int a, n, expected;
    };
    // The result takes the sign of n, unlike the % operator: -5 % 4 is -1, and adding 4 gives 3,
    // while 5 % -3 is 2 and becomes -1. Division by 0 is defined as 0, and INT_MIN with -1 needs
    // care because that division overflows an int.
    const Case cases[] = {
        {-1, 4, 3},  {4, 4, 0},    {-4, 4, 0}, {-5, 4, 3},       {5, 4, 1},       {0, 4, 0},
        {5, -3, -1}, {-5, -3, -2}, {5, 0, 0},  {INT_MIN, -1, 0}, {INT_MIN, 7, 5}, {INT_MAX, 7, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::FloorMod(c.a, c.n), c.expected) << c.a << " mod " << c.n;
}

TEST(MathfTest, ConstantsAreTheUsualOnes) {
    // This is the smallest positive float, a denormal, and not the gap above 1 that FLT_EPSILON
    // stands for.
    EXPECT_EQ(Mathf::Epsilon, 1.4e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

}  // namespace
