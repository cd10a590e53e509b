/*
 * Supplies stream printers and tolerance checks that the math tests share. The checks return an
 * AssertionResult, so EXPECT_TRUE reports both values through the printers instead of a bare
 * false. Vectors and colours are compared one component at a time, not by distance, and rotations
 * are compared with either sign.
 */
#pragma once
// Tolerance compares for vectors and rotations that print both sides on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quat.h"
#include "engine/math/Types.h"

namespace engine {

// Argument-dependent lookup searches the namespace of the operand's type. That is why this printer
// lives in engine and those for vectors and quaternions in glm; in mathtest, GoogleTest would not
// find them.
inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace glm {

inline std::ostream& operator<<(std::ostream& out, const vec2& v) {
    return out << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const vec3& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const quat& q) {
    return out << "quat(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
}

}  // namespace glm

namespace mathtest {

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that NaN fails: comparing NaN gives false, and a plain >
        // tolerance would let it through.
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tolerance = 1e-5f) {
    for (int i = 0; i < 2; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                       float tolerance = 1e-5f) {
    // Copied into arrays so that one loop can index the four channels.
    const float a[] = {actual.r, actual.g, actual.b, actual.a};
    const float e[] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(a[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Same rotation (q and -q included), compared by the components rather than through Quat::Angle
// so that a fault in Angle cannot hide one elsewhere.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected, float tolerance = 1e-5f) {
    float plus = 0.0f, minus = 0.0f;
    // Each sign keeps its own worst component, and the better sign is picked only at the end. For
    // actual (1, 0, 0, 0) and expected (-1, 0, 0, 0), plus is 2 and minus is 0, so they match.
    // Picking the sign per component would accept quaternions that differ in the sign of one part
    // alone, which are different rotations.
    for (int i = 0; i < 4; ++i) {
        plus = std::fmax(plus, std::fabs(actual[i] - expected[i]));
        minus = std::fmax(minus, std::fabs(actual[i] + expected[i]));
    }
    if (std::fmin(plus, minus) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

}  // namespace mathtest
