#pragma once
// Vector helpers with the semantics game code expects from a component engine: angles in degrees,
// clamped lerps, steps that land exactly on the target, and normalisation that returns zero for
// (near-)zero vectors instead of NaN. The vectors themselves are glm's (engine/math/Types.h), so
// operators +, -, * and == come from glm.
#include "engine/math/Mathf.h"
#include "engine/math/Types.h"

namespace engine {

class Vec {
public:
    // Below this length a vector has no usable direction: Normalized gives zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    // --- Vector3 ---
    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    static Vector3 Normalized(const Vector3& v);
    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Distance(const Vector3& a, const Vector3& b);
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(from, to) signed by which side of axis the turn from → to lies: positive when
    // axis · (from × to) >= 0 (so a turn about +y from forward towards right is positive).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Component of v along onNormal (any length); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its component along planeNormal removed; v itself for a zero normal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors direction off the plane with the given unit normal.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Moves at most maxDistanceDelta towards target; target itself when within reach.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta. Falls back to MoveTowards when either vector is zero.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // The vector form of Mathf::SmoothDamp: maxSpeed caps the length of the velocity; never
    // overshoots target; deltaTime <= 0 changes nothing.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector3 Scale(const Vector3& a, const Vector3& b);  // component-wise product
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // Some unit vector at right angles to v (for building a frame when only one axis is known).
    static Vector3 AnyPerpendicular(const Vector3& v);

    // --- Vector2 ---
    static float Magnitude(const Vector2& v);
    static float SqrMagnitude(const Vector2& v);
    static Vector2 Normalized(const Vector2& v);
    static float Dot(const Vector2& a, const Vector2& b);
    static float Distance(const Vector2& a, const Vector2& b);
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when the turn from → to is counter-clockwise (z of the 2D cross product >= 0).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 Scale(const Vector2& a, const Vector2& b);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // v turned 90 degrees counter-clockwise.
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

}  // namespace engine
