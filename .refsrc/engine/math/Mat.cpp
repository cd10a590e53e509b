/*
 * Builds transform matrices and their inverses and applies them to points and directions; the w
 * given to the vector, 1 or 0, decides whether translation counts.
 */
#include "engine/math/Mat.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Matrix4x4 Mat::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // A quaternion that is not of unit length would add scale of its own. Scaling the columns
    // afterwards applies scale before rotation.
    Matrix4x4 m = glm::mat4_cast(glm::normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Matrix4x4 Mat::InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // (T R S)^-1 = S^-1 R^-1 T^-1, built directly instead of by a general inverse.
    const Quaternion inverseRotation = glm::conjugate(glm::normalize(rotation));
    const Vector3 inverseScale = 1.0f / scale;
    Matrix4x4 m = glm::mat4_cast(inverseRotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling rows, not columns, applies the inverse scale after the inverse rotation.
        for (int column = 0; column < 3; ++column) m[column][row] *= inverseScale[row];
    }
    // With position x 4, scale 2 and no rotation this gives -2, so parent x 6 maps to 3 - 2 = 1.
    m[3] = Vector4(-Vector3(m * Vector4(position, 0.0f)), 1.0f);
    return m;
}

Matrix4x4 Mat::Inverse(const Matrix4x4& m) {
    return glm::inverse(m);
}

Vector3 Mat::MultiplyPoint(const Matrix4x4& m, const Vector3& point) {
    const Vector4 result = m * Vector4(point, 1.0f);
    return Vector3(result) / result.w;
}

Vector3 Mat::MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point) {
    return Vector3(m * Vector4(point, 1.0f));
}

Vector3 Mat::MultiplyVector(const Matrix4x4& m, const Vector3& vector) {
    return Vector3(m * Vector4(vector, 0.0f));
}

}  // namespace engine
