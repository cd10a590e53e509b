#include "engine/math/Quat.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec.h"

namespace engine {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360). The check after the cast catches -tiny + 360 rounding up to 360.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Below this cos(pitch) the pitch is treated as ±90 degrees, where yaw and roll share one axis.
constexpr double kGimbalEpsilon = 1e-5;

}  // namespace

Quaternion Quat::Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, kVectorRight);
    const Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, kVectorUp);
    const Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, kVectorForward);
    return qy * qx * qz;
}

Quaternion Quat::Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Quat::EulerAngles(const Quaternion& q) {
    // Work on the rotation matrix R = Ry * Rx * Rz of the normalised quaternion, in double so
    // that angles near the gimbal stay accurate. Its entries give:
    //   R12 = -sin x,  (R02, R22) = cos x (sin y, cos y),  (R10, R11) = cos x (sin z, cos z).
    double w = q.w, x = q.x, y = q.y, z = q.z;
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length == 0.0) return Vector3(0.0f);
    w /= length, x /= length, y /= length, z /= length;

    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r02 = 2.0 * (x * z + w * y);
    const double r10 = 2.0 * (x * y + w * z);
    const double r11 = 1.0 - 2.0 * (x * x + z * z);
    const double r12 = 2.0 * (y * z - w * x);
    const double r20 = 2.0 * (x * z - w * y);
    const double r22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::hypot(r10, r11);
    const double pitch = std::atan2(-r12, cosPitch);
    double yaw = 0.0, roll = 0.0;
    if (cosPitch > kGimbalEpsilon) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: with roll 0, R00 = cos y and R20 = -sin y.
        yaw = std::atan2(-r20, r00);
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unitAxis = Vec::Normalized(axis);
    if (unitAxis == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unitAxis);
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec::Normalized(forward);
    if (f == Vector3(0.0f)) return Identity();
    const Vector3 right = Vec::Cross(Vec::Normalized(up), f);
    // Parallel (or zero) up: any roll is as good as another; take the shortest turn from forward.
    if (Vec::SqrMagnitude(right) < 1e-12f) return FromToRotation(kVectorForward, f);
    const Vector3 r = Vec::Normalized(right);
    const Vector3 u = Vec::Cross(f, r);
    // Columns are the images of x, y and z: (r, u, f) is a proper rotation since r × u = f.
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec::Normalized(from);
    const Vector3 b = Vec::Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    const float cosine = Vec::Dot(a, b);
    // Opposite directions: half a turn about any perpendicular axis.
    if (cosine < -0.999999f) return glm::angleAxis(Mathf::PI, Vec::AnyPerpendicular(a));
    // The quaternion (1 + cos, a × b) is the half-way rotation doubled: normalising gives a → b.
    const Vector3 axis = Vec::Cross(a, b);
    return Normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative rotation, from atan2 rather than acos so small angles stay exact.
    const Quaternion relative = glm::conjugate(Normalize(a)) * Normalize(b);
    const double vectorLength = std::sqrt(double(relative.x) * relative.x + double(relative.y) * relative.y +
                                          double(relative.z) * relative.z);
    return static_cast<float>(2.0 * std::atan2(vectorLength, std::fabs(double(relative.w))) * kRadToDeg);
}

float Quat::Dot(const Quaternion& a, const Quaternion& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

Quaternion Quat::Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Quat::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-10f) return Identity();
    return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    double cosine = Dot(a, b);
    // q and -q are the same rotation; flip one so the path takes the shorter arc.
    if (cosine < 0.0) {
        end = -b;
        cosine = -cosine;
    }
    double wa = 1.0 - t, wb = t;
    // Nearly equal: sin(theta) → 0, so fall back to (normalised) linear weights.
    if (cosine < 0.9995) {
        const double theta = std::acos(cosine);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    const float fa = static_cast<float>(wa), fb = static_cast<float>(wb);
    return Normalize(Quaternion(fa * a.w + fb * end.w, fa * a.x + fb * end.x, fa * a.y + fb * end.y,
                                fa * a.z + fb * end.z));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion end = Dot(a, b) < 0.0f ? -b : b;
    const float s = 1.0f - t;
    return Normalize(
        Quaternion(s * a.w + t * end.w, s * a.x + t * end.x, s * a.y + t * end.y, s * a.z + t * end.z));
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
