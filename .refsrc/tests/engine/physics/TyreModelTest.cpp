/*
 * Checks the tyre maths on plain numbers, without stepping a physics world. The friction curve
 * comes first, because the combined-force tests then use its Evaluate as their reference for slip
 * along one axis. Forward slip goes in before sideways slip, and the force comes back with x along
 * the wheel and y across it. The last test covers how the vehicle solver shares a mass among the
 * wheels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/TyreModel.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace {

using engine::TyreModel;
using engine::Vector2;
using engine::Vector3;
using engine::WheelFrictionCurve;

struct CurveCase {
    float slip;
    float expected;
};

TEST(WheelFrictionCurve, PassesThroughItsExtremumAndAsymptote) {
    // In order: peak slip, peak force, asymptote slip, asymptote force, stiffness. Slip 0.5 is
    // midway between 0.2 and 0.8 and gives (1.0 + 0.6) / 2 = 0.8. The rise is bowed: 0.6875 at
    // half the peak slip, where a straight line would give 0.5.
    const WheelFrictionCurve curve{0.2f, 1.0f, 0.8f, 0.6f, 1.0f};
    const CurveCase cases[] = {
        {0.0f, 0.0f},     // no slip, no force
        {0.1f, 0.6875f},  // half way up the rise
        {0.2f, 1.0f},     // extremum
        {-0.2f, 1.0f},    // the sign of the slip does not matter
        {0.5f, 0.8f},     // half way down to the asymptote
        {0.8f, 0.6f},     // asymptote
        {5.0f, 0.6f},     // stays there
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.slip), c.expected, 1e-5f) << "slip " << c.slip;
}

TEST(WheelFrictionCurve, StiffnessScalesTheWholeCurveAndItsMaximum) {
    WheelFrictionCurve curve{0.2f, 1.0f, 0.8f, 0.6f, 0.5f};
    // Stiffness scales forces but not slips: the peak stays at 0.2 with 0.5 * 1.0, and the tail
    // gives 0.5 * 0.6 = 0.3.
    EXPECT_NEAR(curve.Evaluate(0.2f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 0.3f, 1e-6f);
    EXPECT_NEAR(curve.MaxValue(), 0.5f, 1e-6f);
}

TEST(WheelFrictionCurve, RisesMonotonicallyAndFallsMonotonically) {
    const WheelFrictionCurve curve{0.15f, 1.1f, 0.6f, 0.7f, 1.0f};
    float previous = 0.0f;
    for (float s = 0.005f; s <= 0.15f; s += 0.005f) {
        EXPECT_GT(curve.Evaluate(s), previous) << s;
        previous = curve.Evaluate(s);
    }
    // previous still holds the last value of the rise, so the fall is measured from there.
    for (float s = 0.16f; s <= 0.6f; s += 0.01f) {
        EXPECT_LE(curve.Evaluate(s), previous + 1e-6f) << s;
        previous = curve.Evaluate(s);
    }
}

// Both curves peak at 1.0 with stiffness 1, which makes the friction circle's radius 1 below.
// Their peaks lie at different slips, so swapping them would show.
const WheelFrictionCurve kForward{0.12f, 1.0f, 0.5f, 0.75f, 1.0f};
const WheelFrictionCurve kSideways{0.15f, 1.0f, 0.55f, 0.75f, 1.0f};

TEST(TyreModel, PureSlipsFollowTheirOwnCurve) {
    for (float k : {0.05f, 0.12f, 0.4f, -1.0f}) {
        const Vector2 f = TyreModel::Combined(k, 0.0f, kForward, kSideways);
        // Evaluate ignores the sign, so copysign restores it: slip -1.0 is past the asymptote and
        // gives -0.75.
        EXPECT_NEAR(f.x, std::copysign(kForward.Evaluate(k), k), 1e-5f) << k;
        EXPECT_NEAR(f.y, 0.0f, 1e-6f);
    }
    for (float t : {0.05f, 0.15f, -0.3f, 2.0f}) {
        const Vector2 f = TyreModel::Combined(0.0f, t, kForward, kSideways);
        // Sliding right pushes left.
        EXPECT_NEAR(f.y, -std::copysign(kSideways.Evaluate(t), t), 1e-5f) << t;
        EXPECT_NEAR(f.x, 0.0f, 1e-6f);
    }
    // Exact equality also fails on NaN, which dividing by a zero combined slip would produce.
    EXPECT_EQ(TyreModel::Combined(0.0f, 0.0f, kForward, kSideways), Vector2(0.0f));
}

TEST(TyreModel, CombinedForceStaysInsideTheFrictionCircle) {
    float largest = 0.0f;
    for (float k = -1.0f; k <= 1.0f; k += 0.02f)
        for (float t = -3.0f; t <= 3.0f; t += 0.05f) {
            const float m = glm::length(TyreModel::Combined(k, t, kForward, kSideways));
            EXPECT_LE(m, 1.0f + 1e-5f) << k << " " << t;
            largest = std::max(largest, m);
        }
    EXPECT_GT(largest, 0.99f);  // and the edge of the circle is reached
}

struct SpinCase {
    float forwardSlip;
    float maxSideShare;  // lateral force left, as a share of the force with no wheel slip
};

TEST(TyreModel, WheelspinAndLockingTakeAwaySideGrip) {
    const float sideOnly = -TyreModel::Combined(0.0f, 0.1f, kForward, kSideways).y;
    const SpinCase cases[] = {{0.05f, 0.95f}, {0.3f, 0.45f}, {1.0f, 0.15f}, {-1.0f, 0.15f}};
    for (const SpinCase& c : cases) {
        const float side = -TyreModel::Combined(c.forwardSlip, 0.1f, kForward, kSideways).y;
        // The upper bound alone would accept a side force that had changed direction.
        EXPECT_GT(side, 0.0f);
        EXPECT_LT(side, c.maxSideShare * sideOnly) << c.forwardSlip;
    }
}

struct SprungCase {
    float comZ;
    float frontShare;  // of the whole mass, both front wheels together
};

TEST(VehicleSolver, SprungMassesBalanceTheCentreOfMass) {
    const SprungCase cases[] = {{0.0f, 0.5f}, {0.5f, 1.8f / 2.6f}, {-0.65f, 0.25f}};
    for (const SprungCase& c : cases) {
        // Positions are relative to the centre of mass, so the front share is (1.3 + comZ) / 2.6:
        // a centre 0.5 m forward gives 1.8 / 2.6, about 831 of 1200 kg.
        const Vector3 wheels[4] = {{-0.8f, 0, 1.3f - c.comZ},
                                   {0.8f, 0, 1.3f - c.comZ},
                                   {-0.8f, 0, -1.3f - c.comZ},
                                   {0.8f, 0, -1.3f - c.comZ}};
        float out[4];
        engine::VehicleSolver::ComputeSprungMasses(wheels, 1200.0f, out);
        EXPECT_NEAR(out[0], out[1], 1e-2f);
        EXPECT_NEAR(out[0] + out[1], 1200.0f * c.frontShare, 0.5f) << c.comZ;
        EXPECT_NEAR(out[0] + out[1] + out[2] + out[3], 1200.0f, 1e-2f);
    }
    // Wheels in a line (a motorbike) cannot balance sideways; they still share the mass.
    const Vector3 bike[2] = {{0, 0, 0.7f}, {0, 0, -0.7f}};
    float out[2];
    engine::VehicleSolver::ComputeSprungMasses(bike, 200.0f, out);
    EXPECT_NEAR(out[0], 100.0f, 0.5f);
    EXPECT_NEAR(out[1], 100.0f, 0.5f);
}

}  // namespace
