#pragma once
// Rotation helpers on glm quaternions with the semantics game code expects from a component
// engine: angles in degrees, Euler angles applied z, then x, then y, and look rotations built from
// a forward and an up direction.
//
// Sign conventions (glm's angleAxis, applied as q * v; world x right, y up, z forward):
//   +angle about +y turns forward (0,0,1) towards right  (+x): yaw right.
//   +angle about +x turns forward (0,0,1) towards down   (-y): pitch nose down.
//   +angle about +z turns right   (1,0,0) towards up     (+y): roll, right side up.
// So Euler(0, 90, 0) * forward = (1, 0, 0) and Euler(90, 0, 0) * forward = (0, -1, 0).
#include "engine/math/Types.h"

namespace engine {

class Quat {
public:
    static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

    // Rotation by x degrees about x, y about y, z about z, applied z first, then x, then y
    // (q = qy * qx * qz), so yaw stays about the world's vertical whatever the pitch and roll.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // The Euler angles of q in degrees, each in [0, 360). Inverse of Euler: Euler(EulerAngles(q))
    // is q (up to sign), and EulerAngles(Euler(v)) is v wrapped, for pitch v.x in (-90, 90). At a
    // pitch of ±90 yaw and roll turn about the same axis; the roll is then reported as 0.
    static Vector3 EulerAngles(const Quaternion& q);

    // Rotation by degrees about axis (any non-zero length; identity for a zero axis).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The rotation whose forward (0,0,1) points along forward and whose up lies as close to up as
    // possible. Identity for a zero forward. When forward is parallel to up (or up is zero) no up is
    // preferred and the result is FromToRotation((0,0,1), forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);
    // The shortest rotation that turns direction from onto direction to; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Angle in degrees between two orientations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; identity for a (near) zero quaternion.
    static Quaternion Normalize(const Quaternion& q);

    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc: cheaper than Slerp, uneven speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta; to itself once within reach.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

}  // namespace engine
