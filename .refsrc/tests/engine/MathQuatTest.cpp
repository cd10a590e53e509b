/*
 * Checks rotations and transform matrices in a frame where x is right, y is up and z is forward,
 * with angles in degrees. Rotations are mostly compared through SameRotation or by the vectors
 * they turn, because a quaternion and its negative describe the same rotation. Many cases feed in
 * inputs with no unique answer, such as zero vectors, parallel directions or a pitch of 90, and
 * expect a finite result that still meets the remaining conditions. The matrix case at the end
 * ties the same rotations to position and scale.
 */
#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mat.h"
#include "engine/math/Mathf.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Vec.h"
#include "tests/engine/MathTestUtil.h"

using engine::Mathf;
using engine::Quat;
using engine::Quaternion;
using engine::Vec;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

const Vector3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

// Dividing by a zero length would leave NaN in the components; asserting this first reports that
// plainly before any comparison.
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

TEST(MathQuatTest, AxisSignsMatchTheWorldFrame) {
    EXPECT_TRUE(Near(Quat::Euler(0, 90, 0) * kForward, kRight));    // yaw right
    EXPECT_TRUE(Near(Quat::Euler(90, 0, 0) * kForward, -kUp));      // pitch nose down
    EXPECT_TRUE(Near(Quat::Euler(0, 0, 90) * kRight, kUp));         // roll right side up
    EXPECT_TRUE(Near(Quat::Euler(0, -90, 0) * kForward, -kRight));  // yaw left
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, kUp), Quat::Euler(0, 90, 0)));
    // The axis need not have unit length; a zero axis names no direction and gives the identity.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, 5.0f * kRight), Quat::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, Vector3(0.0f)), Quat::Identity()));
}

TEST(MathQuatTest, EulerAppliesZThenXThenY) {
    const Quaternion q = Quat::Euler(30, 90, 45);
    // The rightmost factor acts on a vector first, so the product reads roll, then pitch, then
    // yaw.
    EXPECT_TRUE(SameRotation(q, Quat::Euler(0, 90, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 45)));
    // Pitch down 30 degrees first, then yaw right: forward ends up pointing right and down.
    EXPECT_TRUE(Near(Quat::Euler(30, 90, 0) * kForward, Vector3(std::cos(Mathf::PI / 6), -0.5f, 0)));
    // Roll is applied in the car's own frame: the roll keeps forward where it was.
    EXPECT_TRUE(Near(Quat::Euler(0, 90, 45) * kForward, kRight));
    EXPECT_TRUE(SameRotation(Quat::Euler(Vector3(10, 20, 30)), Quat::Euler(10, 20, 30)));
}

TEST(MathQuatTest, EulerAnglesInvertsEulerInTheRegularRange) {
    const Vector3 cases[] = {
        {0, 0, 0},      {10, 20, 30},    {-45, 350, 10}, {89, 0, 0},         {-89.5f, 123, 321},
        {80, 200, 300}, {370, -30, 725}, {45, 180, 180}, {1e-3f, 359.9f, 0}, {-60, 90, 270},
    };
    for (const Vector3& angles : cases) {
        const Vector3 result = Quat::EulerAngles(Quat::Euler(angles));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(result[axis], 0.0f) << angles;
            EXPECT_LT(result[axis], 360.0f) << angles;
            // EulerAngles returns values from 0 up to 360, so inputs come back shifted by whole
            // turns: -45 as 315 and 725 as 5. DeltaAngle ignores those turns.
            EXPECT_NEAR(Mathf::DeltaAngle(result[axis], angles[axis]), 0.0f, 2e-3f)
                << angles << " -> " << result;
        }
    }
}

TEST(MathQuatTest, EulerAnglesRebuildsAnyRotationIncludingTheGimbal) {
    // At ±90 pitch the split between yaw and roll is not unique; the rotation must still come back.
    const Vector3 gimbal[] = {{90, 30, 0}, {90, 30, 40}, {-90, 10, 20}, {270, 0, 15}, {89.9999f, 12, 34}};
    // At pitch 90 yaw and roll turn about the same line, and just their difference counts: (90,
    // 30, 40) is the same rotation as (90, 350, 0). Comparing the angles themselves would
    // therefore fail for correct results.
    for (const Vector3& angles : gimbal) {
        const Quaternion q = Quat::Euler(angles);
        EXPECT_TRUE(SameRotation(Quat::Euler(Quat::EulerAngles(q)), q, 1e-4f)) << angles;
    }
    EXPECT_TRUE(Near(Quat::EulerAngles(Quat::Euler(90, 30, 0)), Vector3(90, 30, 0), 1e-3f));

    // The fixed seed gives the same 500 rotations on each run, so a failing index can be
    // reproduced.
    engine::RandomStream random(7);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = random.RotationUniform();
        const Vector3 angles = Quat::EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(angles[axis], 0.0f);
            ASSERT_LT(angles[axis], 360.0f);
        }
        ASSERT_TRUE(SameRotation(Quat::Euler(angles), q, 1e-4f)) << i;
    }
}

TEST(MathQuatTest, LookRotationPointsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {kForward, kUp},
        {kRight, kUp},
        {Vector3(1, 2, 3), kUp},
        {Vector3(0, -1, 0.2f), kUp},
        {Vector3(-4, 0, -4), kUp},
        {kForward, kRight},
        {Vector3(2, 0, 0), Vector3(0, 3, 1)},
        {Vector3(0.3f, 0.9f, -0.1f), Vector3(1, 1, 1)},
    };
    for (const Case& c : cases) {
        // Forward and up go in unnormalised and in some cases not perpendicular, so LookRotation
        // has to scale and square them up itself.
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        const Vector3 f = Vec::Normalized(c.forward);
        EXPECT_TRUE(Near(q * kForward, f, 1e-5f)) << c.forward;
        // Up is the requested up made perpendicular to forward.
        EXPECT_TRUE(Near(q * kUp, Vec::Normalized(Vec::ProjectOnPlane(c.up, f)), 1e-5f)) << c.forward;
        // Round trip: looking along the result's own forward and up gives the result again.
        EXPECT_TRUE(SameRotation(Quat::LookRotation(q * kForward, q * kUp), q, 1e-5f)) << c.forward;
    }
    EXPECT_TRUE(SameRotation(Quat::LookRotation(kRight), Quat::Euler(0, 90, 0)));
    // Looking straight down, forward lies along the vertical axis, and the expected answer is a
    // plain pitch of 90 without yaw.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0, -1, 0)), Quat::Euler(90, 0, 0)));
}

TEST(MathQuatTest, LookRotationDegenerateInputs) {
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0.0f)), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0.0f), kRight), Quat::Identity()));
    // Here up is parallel to forward, or within 1e-9 of it, so their cross product is no usable
    // right axis. The twist about forward is then free, and the checks ask just for a unit
    // quaternion that points forward correctly.
    for (const Vector3& forward : {kUp, Vector3(0, -5, 0), Vector3(0, 1, 1e-9f)}) {
        const Quaternion q = Quat::LookRotation(forward, kUp);
        ASSERT_TRUE(IsFinite(q)) << forward;
        EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * kForward, Vec::Normalized(forward), 1e-5f)) << forward;
    }
    const Quaternion noUp = Quat::LookRotation(kRight, Vector3(0.0f));
    ASSERT_TRUE(IsFinite(noUp));
    EXPECT_TRUE(Near(noUp * kForward, kRight));
}

TEST(MathQuatTest, FromToRotationTurnsTheShortestWay) {
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(kForward, 3.0f * kRight), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(kUp, kUp), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vector3(0.0f), kUp), Quat::Identity()));
    // Opposite vectors also have a zero cross product, and any perpendicular axis gives a valid
    // half turn, so the check is where the vector lands. Several directions are tried because one
    // fixed fallback axis could be parallel to one of them.
    for (const Vector3& from : {kForward, kUp, Vector3(1, 2, 3)}) {
        const Quaternion q = Quat::FromToRotation(from, -from);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_TRUE(Near(q * Vec::Normalized(from), -Vec::Normalized(from), 1e-5f)) << from;
    }
    const Vector3 a(1, -2, 0.5f), b(-0.3f, 0.1f, 4);
    const Quaternion q = Quat::FromToRotation(a, b);
    EXPECT_TRUE(Near(q * Vec::Normalized(a), Vec::Normalized(b), 1e-5f));
    // Equal angles show that the rotation adds no twist beyond the turn from a to b.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec::Angle(a, b), 1e-3f);
}

TEST(MathQuatTest, AngleIsInDegreesAndIgnoresTheSignOfQ) {
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 30, 0)), 30.0f, 1e-4f);
    // From 350 to 10 the short way crosses zero, giving 20 and not 340.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(10, 20, 30), -Quat::Euler(10, 20, 30)), 0.0f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(180, 0, 0)), 180.0f, 1e-3f);
    // The cosine of such a small half angle rounds to 1 in a float, so an arc cosine of the dot
    // product would return 0 and miss the tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
}

TEST(MathQuatTest, SlerpAndLerpClampAndTakeTheShortArc) {
    const Quaternion a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0), 1e-5f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));  // -b is the same rotation
    // Equal ends have an angle of 0 between them, where the usual slerp formula would divide by
    // the sine of 0.
    EXPECT_TRUE(SameRotation(Quat::Slerp(b, b, 0.3f), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));  // symmetric, so exact
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, -b, 7.0f), b));
    // A straight blend cuts inside the unit sphere: a third of the way along this 90 degree turn
    // its length is about 0.93, so Lerp has to normalise the result.
    const Quaternion third = Quat::Lerp(a, b, 1.0f / 3.0f);
    EXPECT_NEAR(std::sqrt(Quat::Dot(third, third)), 1.0f, 1e-6f);
}

TEST(MathQuatTest, RotateTowardsStepsThenLands) {
    const Quaternion from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 10.0f), Quat::Euler(0, 10, 0)));
    // Exact equality is intended: a step that reaches or passes the target returns the target
    // itself, so callers can compare for arrival. The last case has no angle left and no step,
    // which must not become 0 / 0.
    EXPECT_EQ(Quat::RotateTowards(from, to, 90.0f), to);
    EXPECT_EQ(Quat::RotateTowards(from, to, 500.0f), to);
    EXPECT_EQ(Quat::RotateTowards(to, to, 0.0f), to);
}

TEST(MathQuatTest, InverseAndNormalize) {
    const Quaternion q = Quat::Euler(12, -70, 33);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f));
    // The first component is w, so (2, 0, 0, 0) is a scaled identity. The zero quaternion cannot
    // be scaled to length 1 and becomes the identity too.
    EXPECT_TRUE(SameRotation(Quat::Normalize(Quaternion(2, 0, 0, 0)), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::Normalize(Quaternion(0, 0, 0, 0)), Quat::Identity()));
}

TEST(MathMatTest, TRSAndItsInverse) {
    const Vector3 position(1, 2, 3), scale(2, 3, 0.5f);
    const Quaternion rotation = Quat::Euler(20, 40, 60);
    const engine::Matrix4x4 m = engine::Mat::TRS(position, rotation, scale);
    const Vector3 p(0.5f, -1, 4);
    // TRS scales first, then rotates, then moves. The scale differs per axis, so swapping the
    // first two steps would change the result.
    EXPECT_TRUE(Near(engine::Mat::MultiplyPoint3x4(m, p), rotation * Vec::Scale(scale, p) + position, 1e-5f));
    EXPECT_TRUE(Near(engine::Mat::MultiplyPoint(m, p), rotation * Vec::Scale(scale, p) + position, 1e-5f));
    // A vector has no place, so the translation is left out.
    EXPECT_TRUE(Near(engine::Mat::MultiplyVector(m, p), rotation * Vec::Scale(scale, p), 1e-5f));
    EXPECT_TRUE(Near(engine::Mat::GetPosition(m), position));
    // One inverse is built from the three parts and the other from the finished matrix; both have
    // to bring the transformed point back to p.
    const engine::Matrix4x4 inverse = engine::Mat::InverseTRS(position, rotation, scale);
    EXPECT_TRUE(Near(engine::Mat::MultiplyPoint3x4(inverse, engine::Mat::MultiplyPoint3x4(m, p)), p, 1e-5f));
    const engine::Matrix4x4 general = engine::Mat::Inverse(m);
    EXPECT_TRUE(Near(engine::Mat::MultiplyPoint3x4(general, engine::Mat::MultiplyPoint3x4(m, p)), p, 1e-5f));
}

}  // namespace
