/*
 * Length, product, angle, interpolation and stepping functions for 3D and 2D vectors. Work that is
 * the same in both sizes sits in the helpers at the top, which call back into the Vec overloads
 * for the vector type at hand. Angle and SignedAngle return degrees, while RotateTowards takes its
 * step in radians. Nothing is stored here between calls: the velocity that SmoothDamp needs from
 * one step to the next belongs to the caller.
 */
#include "engine/math/Vec.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this |a||b| the angle is meaningless; treat it as 0 rather than returning NaN.
constexpr double kAngleEpsilon = 1e-15;

// Shared by the 2D and 3D versions; in double so nearly parallel vectors keep their small angle.
float AngleFromDot(double dot, double sqrMagA, double sqrMagB) {
    // One root of the product replaces two separate lengths; in double, the product of two squared
    // float lengths does not overflow.
    const double denominator = std::sqrt(sqrMagA * sqrMagB);
    if (denominator < kAngleEpsilon) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    const double cosine = std::clamp(dot / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

// The 2D and 3D versions of ClampMagnitude and MoveTowards.
template <class V>
V ClampMagnitudeOf(const V& v, float maxLength) {
    const float sqrMagnitude = Vec::SqrMagnitude(v);
    // A length of 5 with maxLength 2 is scaled by 2 / 5. The root is taken only when the limit is
    // exceeded, so a zero vector never reaches the division.
    if (sqrMagnitude > maxLength * maxLength) return v * (maxLength / std::sqrt(sqrMagnitude));
    return v;
}

template <class V>
V MoveTowardsOf(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = Vec::SqrMagnitude(toTarget);
    // The zero test keeps the division below from dividing by 0. A negative step must skip the
    // reach test, as its square is positive and could pass for arrival; it moves away from target
    // instead, so from 0 towards 10 by -3 gives -3.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
}

}  // namespace

// --- Vector3 ---

float Vec::Magnitude(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float Vec::SqrMagnitude(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector3 Vec::Normalized(const Vector3& v) {
    const float magnitude = Magnitude(v);
    if (magnitude > kNormalizeEpsilon) return v / magnitude;
    return Vector3(0.0f);
}

float Vec::Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Vec::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec::Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}

float Vec::Angle(const Vector3& from, const Vector3& to) {
    const double dot = double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z;
    const double sqrFrom = double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z;
    const double sqrTo = double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z;
    return AngleFromDot(dot, sqrFrom, sqrTo);
}

// The cross product points along axis for a positive turn: from +x to +y is +90 about +z and -90
// about -z. Sign(0) is +1, so opposite vectors give +180 whatever the axis.
float Vec::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Dividing by the squared length means onNormal need not be unit: (2, 3, 0) onto (0, 2, 0) gives 6
// / 4 = 1.5 and so (0, 3, 0).
Vector3 Vec::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMagnitude = SqrMagnitude(onNormal);
    if (sqrMagnitude < Mathf::Epsilon) return Vector3(0.0f);
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vector3 Vec::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrMagnitude = SqrMagnitude(planeNormal);
    if (sqrMagnitude < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrMagnitude);
}

// The normal must be unit length, since it is not normalised here: (1, -1, 0) off (0, 1, 0)
// becomes (1, 1, 0).
Vector3 Vec::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vec::ClampMagnitude(const Vector3& v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}

Vector3 Vec::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vec::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 Vec::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}

// Turns the direction and changes the length separately, each with its own limit. If either vector
// is too short to have a direction, it moves in a straight line by maxMagnitudeDelta instead.
Vector3 Vec::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                           float maxMagnitudeDelta) {
    const float currentMagnitude = Magnitude(current);
    const float targetMagnitude = Magnitude(target);
    if (currentMagnitude <= kNormalizeEpsilon || targetMagnitude <= kNormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3 from = current / currentMagnitude;
    const Vector3 to = target / targetMagnitude;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Kept when the target direction is within reach, so the turn ends on it exactly.
    Vector3 direction = to;
    if (angle > maxRadiansDelta) {
        Vector3 axis = Cross(from, to);
        // Opposite vectors: every perpendicular axis is a shortest turn; pick one.
        axis = SqrMagnitude(axis) > 1e-12f ? Normalized(axis) : AnyPerpendicular(from);
        // angleAxis expects a unit axis, which both branches above supply.
        direction = glm::angleAxis(maxRadiansDelta, axis) * from;
    }
    return direction * Mathf::MoveTowards(currentMagnitude, targetMagnitude, maxMagnitudeDelta);
}

Vector3 Vec::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns here, before the velocity is
    // touched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = SqrMagnitude(change);
    // Caps the speed by shortening the offset to at most maxSpeed * smoothTime. An infinite
    // maxSpeed makes the comparison false, so nothing is cut.
    if (sqrChange > maxChange * maxChange) change *= maxChange / std::sqrt(sqrChange);
    const Vector3 movedTarget = current - change;

    // Must be computed before currentVelocity is overwritten, because both the new velocity and
    // the output are built from the old one.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = movedTarget + (change + temp) * decay;
    // Passed the target: stop on it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Without this reset the leftover velocity would carry the next call past the target.
        currentVelocity = Vector3(0.0f);
    }
    return output;
}

Vector3 Vec::Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vector3 Vec::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vec::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// For v = (1, 0, 0) the x share is too large, so up is used and the result is (0, 0, 1).
Vector3 Vec::AnyPerpendicular(const Vector3& v) {
    // Cross with the world axis least aligned with v, so the result never degenerates.
    const Vector3 other = std::fabs(v.x) < 0.9f * Magnitude(v) ? kVectorRight : kVectorUp;
    return Normalized(Cross(v, other));
}

// --- Vector2 ---

float Vec::Magnitude(const Vector2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Vec::SqrMagnitude(const Vector2& v) {
    return v.x * v.x + v.y * v.y;
}

Vector2 Vec::Normalized(const Vector2& v) {
    const float magnitude = Magnitude(v);
    if (magnitude > kNormalizeEpsilon) return v / magnitude;
    return Vector2(0.0f);
}

float Vec::Dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}
float Vec::Distance(const Vector2& a, const Vector2& b) {
    return Magnitude(a - b);
}

float Vec::Angle(const Vector2& from, const Vector2& to) {
    const double dot = double(from.x) * to.x + double(from.y) * to.y;
    const double sqrFrom = double(from.x) * from.x + double(from.y) * from.y;
    const double sqrTo = double(to.x) * to.x + double(to.y) * to.y;
    return AngleFromDot(dot, sqrFrom, sqrTo);
}

// The sign is that of the 2D cross product: from (1, 0) to (0, 1) is +90, and the reverse is -90.
float Vec::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vec::ClampMagnitude(const Vector2& v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}

Vector2 Vec::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 Vec::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

Vector2 Vec::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector2 Vec::Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Vec::Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
Vector2 Vec::Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

}  // namespace engine
