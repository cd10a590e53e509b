/*
 * Checks the vector helpers for two and three dimensions against values worked out by hand. Tables
 * cover the angle functions, and single cases cover normalising, projecting, clamping,
 * interpolating and stepping towards a target. Many cases sit on an edge: zero or tiny vectors,
 * opposite directions, a step that just reaches its target. EXPECT_EQ marks results that must be
 * exact, such as a returned target, while Near allows for rounding. SmoothDamp keeps its state in
 * the caller's velocity, so its test passes the same variable at every step.
 */
#include "engine/math/Vec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/MathTestUtil.h"

using engine::Vec;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

const Vector3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

// The last check uses 0.01 degrees, whose cosine is about 1 - 1.5e-8 and rounds to 1 in float. An
// angle taken from acos of the dot product would come out as 0 there.
TEST(MathVecTest, AngleAndSignedAngleCases) {
    struct Case {
        const char* name;
        Vector3 from, to, axis;
        float angle, signedAngle;
    };
    // The two tiny rows bracket the cut-off: a pair of 1e-8 vectors counts as having no direction
    // and gives 0, while a pair of 1e-6 vectors still gives 90.
    const Case cases[] = {
        {"same direction", kForward, kForward, kUp, 0.0f, 0.0f},
        {"parallel, other length", kForward, 3.0f * kForward, kUp, 0.0f, 0.0f},
        // from × to is zero for opposite vectors, so the sign is that of 0: positive.
        {"antiparallel", kForward, -kForward, kUp, 180.0f, 180.0f},
        {"forward to right about up", kForward, kRight, kUp, 90.0f, 90.0f},
        {"forward to left about up", kForward, -kRight, kUp, 90.0f, -90.0f},
        {"forward to right about down", kForward, kRight, -kUp, 90.0f, -90.0f},
        {"45 degrees", kForward, Vector3(1, 0, 1), kUp, 45.0f, 45.0f},
        {"135 degrees", kForward, Vector3(-1, 0, -1), kUp, 135.0f, -135.0f},
        {"zero from", Vector3(0.0f), kRight, kUp, 0.0f, 0.0f},
        {"zero to", kRight, Vector3(0.0f), kUp, 0.0f, 0.0f},
        {"both tiny", Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0), kForward, 0.0f, 0.0f},
        {"small but usable", Vector3(1e-6f, 0, 0), Vector3(0, 1e-6f, 0), kForward, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec::Angle(c.from, c.to), c.angle, 1e-4f) << c.name;
        // The expected sign is that of dot(axis, cross(from, to)). Forward to left has the cross
        // product (0, -1, 0), so about up the result is -90; flipping the axis flips the sign.
        EXPECT_NEAR(Vec::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f) << c.name;
    }
    // Nearly parallel vectors keep their small angle instead of collapsing to 0.
    EXPECT_NEAR(Vec::Angle(kForward, Vector3(std::sin(0.01f * engine::Mathf::Deg2Rad), 0,
                                             std::cos(0.01f * engine::Mathf::Deg2Rad))),
                0.01f, 1e-4f);
}

TEST(MathVecTest, Vector2AnglesAreSignedByTurnDirection) {
    struct Case {
        Vector2 from, to;
        float angle, signedAngle;
    };
    // Positive means a turn from +x towards +y. Opposite vectors give +180, as in three
    // dimensions, and a zero vector gives 0.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90.0f, 90.0f}, {{1, 0}, {0, -1}, 90.0f, -90.0f}, {{1, 0}, {-1, 0}, 180.0f, 180.0f},
        {{1, 0}, {2, 0}, 0.0f, 0.0f},   {{0, 0}, {1, 1}, 0.0f, 0.0f},     {{1, 1}, {-1, 1}, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << " " << c.to;
        EXPECT_NEAR(Vec::SignedAngle(c.from, c.to), c.signedAngle, 1e-4f) << c.from << " " << c.to;
    }
}

TEST(MathVecTest, NormalizedReturnsZeroBelowThreshold) {
    EXPECT_TRUE(Near(Vec::Normalized(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0)));
    EXPECT_EQ(Vec::Normalized(Vector3(0.0f)), Vector3(0.0f));
    // 5e-6 is treated as zero and 2e-5 is not, so the length cut-off lies between them. Below it
    // the result is exactly zero, which callers can test for.
    EXPECT_EQ(Vec::Normalized(Vector3(5e-6f, 0, 0)), Vector3(0.0f));
    EXPECT_TRUE(Near(Vec::Normalized(Vector3(0, 2e-5f, 0)), kUp));
    EXPECT_EQ(Vec::Normalized(Vector2(0, 5e-6f)), Vector2(0.0f));
    EXPECT_TRUE(Near(Vec::Normalized(Vector2(0, -7)), Vector2(0, -1)));
}

TEST(MathVecTest, CrossFollowsTheStandardFormula) {
    EXPECT_EQ(Vec::Cross(kRight, kUp), kForward);
    EXPECT_EQ(Vec::Cross(kUp, kForward), kRight);
    EXPECT_EQ(Vec::Cross(kForward, kRight), kUp);
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_EQ(Vec::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(MathVecTest, MoveTowardsStepsAndLandsExactly) {
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0.0f), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    const Vector3 target(0.1f, 0.2f, 0.3f);
    // The target is about 0.37 away, within the step of 1, so it must come back bit for bit and
    // not as start plus direction times distance, which could round differently.
    EXPECT_EQ(Vec::MoveTowards(Vector3(0.0f), target, 1.0f), target);
    // With no distance left there is no direction either; dividing by that length would give NaN.
    EXPECT_EQ(Vec::MoveTowards(target, target, 0.0f), target);
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0.0f), Vector3(3, 4, 0), 5.0f), Vector3(3, 4, 0)));
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector2(0, 0), Vector2(0, 10), 2.5f), Vector2(0, 2.5f)));
    EXPECT_EQ(Vec::MoveTowards(Vector2(1, 1), Vector2(1.5f, 1), 0.5f), Vector2(1.5f, 1));
}

TEST(MathVecTest, ProjectionsHandleZeroNormals) {
    const Vector3 v(2, 3, 4);
    // The normal has length 5 on purpose. The result must be divided by its squared length: 15 /
    // 25 * 5 = 3.
    EXPECT_TRUE(Near(Vec::Project(v, Vector3(0, 5, 0)), Vector3(0, 3, 0)));
    EXPECT_TRUE(Near(Vec::ProjectOnPlane(v, Vector3(0, 5, 0)), Vector3(2, 0, 4)));
    // For a zero normal the projection is zero and the plane part is the whole vector, so the two
    // still add up to v.
    EXPECT_EQ(Vec::Project(v, Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(Vec::ProjectOnPlane(v, Vector3(0.0f)), v);
    EXPECT_TRUE(Near(Vec::Reflect(Vector3(1, -1, 0), kUp), Vector3(1, 1, 0)));
}

TEST(MathVecTest, ClampMagnitudeOnlyShortens) {
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0)));
    // A vector already within the limit comes back unchanged, hence the exact compare.
    EXPECT_EQ(Vec::ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector2(0, -4), 1.0f), Vector2(0, -1)));
}

TEST(MathVecTest, LerpClampsAndHelpersAreComponentWise) {
    EXPECT_EQ(Vec::Lerp(Vector3(0.0f), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(Vec::Lerp(Vector3(0.0f), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
    // The unclamped form extrapolates: t = -0.5 goes half the way backwards from the start.
    EXPECT_EQ(Vec::LerpUnclamped(Vector3(0.0f), Vector3(2, 4, 6), -0.5f), Vector3(-1, -2, -3));
    EXPECT_EQ(Vec::Lerp(Vector2(0, 0), Vector2(2, 4), -1.0f), Vector2(0, 0));
    EXPECT_EQ(Vec::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
    EXPECT_EQ(Vec::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
    EXPECT_EQ(Vec::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Vec::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vec::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
}

TEST(MathVecTest, RotateTowardsTurnsByAtMostTheStep) {
    const float quarter = engine::Mathf::PI / 4.0f;
    // Direction and length move separately. The vectors are 90 degrees apart, so an eighth of a
    // turn stops at 45 degrees, and the length goes from 1 towards 2 by at most 0.25, giving 1.25.
    const Vector3 turned = Vec::RotateTowards(kForward, 2.0f * kRight, quarter, 0.25f);
    EXPECT_NEAR(Vec::Angle(turned, kForward), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec::SignedAngle(kForward, turned, kUp), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec::Magnitude(turned), 1.25f, 1e-5f);
    EXPECT_TRUE(Near(Vec::RotateTowards(kForward, 2.0f * kRight, 10.0f, 10.0f), 2.0f * kRight));
    // Opposite directions still turn (about some perpendicular axis) instead of producing NaN.
    const Vector3 away = Vec::RotateTowards(kForward, -kForward, quarter, 0.0f);
    EXPECT_NEAR(Vec::Angle(away, kForward), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec::Magnitude(away), 1.0f, 1e-5f);
    // A zero start has no direction to turn from, so the result takes the target's direction at
    // once and only the length is limited by the step.
    EXPECT_TRUE(Near(Vec::RotateTowards(Vector3(0.0f), kUp, 0.1f, 0.5f), Vector3(0, 0.5f, 0)));
}

TEST(MathVecTest, SmoothDampReachesTargetWithoutOvershoot) {
    const Vector3 target(10, -5, 2);
    // The velocity is read and updated by every call, so it has to outlive the loop body.
    // Resetting it each step would restart the motion from rest.
    Vector3 position(0.0f), velocity(0.0f);
    const float startDistance = Vec::Distance(position, target);
    float previous = startDistance;
    for (int step = 0; step < 300; ++step) {
        position = Vec::SmoothDamp(position, target, velocity, 0.4f, engine::Mathf::Infinity, 0.02f);
        // Under a distance of 1e-3 rounding can swing the direction of the short remaining vector,
        // so the angle tolerance below opens to 180 degrees and accepts any direction.
        const float distance = Vec::Distance(position, target);
        ASSERT_LE(distance, previous + 1e-5f) << "step " << step;
        // Stays on the line from start to target: never overshoots sideways or past it.
        ASSERT_NEAR(Vec::Angle(target - position, target), 0.0f, distance > 1e-3f ? 0.05f : 180.0f);
        previous = distance;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    Vector3 frozen(1, 2, 3), frozenVelocity(4, 5, 6);
    // A zero time step must leave both position and velocity exactly as they were; deriving a
    // velocity by dividing by that step would give NaN or infinity.
    EXPECT_EQ(Vec::SmoothDamp(frozen, target, frozenVelocity, 0.4f, 100.0f, 0.0f), frozen);
    EXPECT_EQ(frozenVelocity, Vector3(4, 5, 6));
}

TEST(MathVecTest, AnyPerpendicularIsUnitAndOrthogonal) {
    // All three axes are in the list because crossing with one fixed helper axis gives zero for a
    // vector along it. The last vector lies close to x, where such a cross product gets short, and
    // some are not of unit length.
    for (const Vector3& v :
         {kRight, kUp, kForward, Vector3(1, 1, 0), Vector3(-3, 0.1f, 2), Vector3(0.95f, 0.1f, 0)}) {
        const Vector3 p = Vec::AnyPerpendicular(v);
        EXPECT_NEAR(Vec::Magnitude(p), 1.0f, 1e-5f) << v;
        EXPECT_NEAR(Vec::Dot(p, v), 0.0f, 1e-5f) << v;
    }
}

}  // namespace
