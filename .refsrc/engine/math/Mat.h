#pragma once
// 4x4 transform helpers on glm matrices (column vectors, so m * v): building a transform from
// position, rotation and scale, and applying one to points and directions.
#include "engine/math/Types.h"

namespace engine {

class Mat {
public:
    // Scales, then rotates, then translates: the local-to-parent matrix of a transform.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // The parent-to-local matrix of TRS(position, rotation, scale). Assumes no zero scale.
    static Matrix4x4 InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Inverse(const Matrix4x4& m);

    // Full projective transform of a point (divides by w, as a projection matrix needs).
    static Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
    // Affine transform of a point: faster, correct for every TRS matrix.
    static Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point);
    // Directions: rotation and scale only, no translation.
    static Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& vector);
    static Vector3 GetPosition(const Matrix4x4& m) { return Vector3(m[3]); }
};

}  // namespace engine
