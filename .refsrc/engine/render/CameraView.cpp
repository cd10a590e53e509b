/*
 * Converts points between world, viewport and screen space for one camera pose, and builds its
 * matrices, rays and frustum planes. World points go through the combined matrix to viewport
 * coordinates and are then scaled to pixels; the way back undoes the projection by trigonometry
 * instead of inverting a matrix. Depth travels in z as a world distance, so a converted point can
 * be converted back.
 */
#include "engine/render/CameraView.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GeometryUtility.h"

namespace engine {

float CameraView::aspect() const {
    return pixelSize.y > 0 ? static_cast<float>(pixelSize.x) / static_cast<float>(pixelSize.y) : 1.0f;
}

Vector3 CameraView::forward() const {
    return rotation * kVectorForward;
}
Vector3 CameraView::up() const {
    return rotation * kVectorUp;
}
Vector3 CameraView::right() const {
    return rotation * kVectorRight;
}

Matrix4x4 CameraView::ViewMatrix() const {
    // Inverse of the camera's rigid pose: rotate back, then move back.
    Matrix4x4 inv = glm::mat4_cast(glm::conjugate(rotation));
    // glm::translate multiplies on the right, so a point is first shifted by −position and only
    // then turned into the camera's frame.
    return glm::translate(inv, -position);
}

Matrix4x4 CameraView::ProjectionMatrix() const {
    float n = nearClipPlane, f = farClipPlane;
    if (f - n < 1e-6f) f = n + 1e-6f;
    Matrix4x4 p(0.0f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        p[0][0] = 1.0f / w;
        p[1][1] = 1.0f / h;
        // Depth is linear here and w stays 1: z = n gives (2n − f − n) / (f − n) = −1, and z = f
        // gives +1.
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
        return p;
    }
    // Local +z is forward, so clip w = +z (no flip of z as in the usual GL matrix) and depth
    // runs −1 at the near plane to +1 at the far plane.
    float t = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    p[0][0] = t / aspect();
    p[1][1] = t;
    p[2][2] = (f + n) / (f - n);
    p[2][3] = 1.0f;
    // At z = n the clip z comes to −n, and dividing by w = n gives −1; at z = f it comes to f,
    // giving +1.
    p[3][2] = -2.0f * f * n / (f - n);
    return p;
}

Vector3 CameraView::WorldToViewportPoint(const Vector3& world) const {
    Vector4 clip = ViewProjectionMatrix() * Vector4(world, 1.0f);
    float depth = glm::dot(world - position, forward());
    // A point level with a perspective camera has w = 0, hence the tiny substitute. Behind the
    // camera w is negative and x and y come out mirrored, so callers must check the sign of z.
    float w = std::fabs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, depth};
}

Vector3 CameraView::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraView::ViewportToWorldPoint(const Vector3& v) const {
    // A point at depth z: on the plane z units ahead, through the viewport position.
    float ndcX = v.x * 2.0f - 1.0f, ndcY = v.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, v.z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view's half-height at depth z is t · z. With a 90° field, aspect 2 and depth 10, the
        // right edge (v.x = 1) lies 20 units to the side.
        local = {ndcX * t * aspect() * v.z, ndcY * t * v.z, v.z};
    }
    return position + rotation * local;
}

Vector3 CameraView::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 CameraView::ScreenToViewportPoint(const Vector3& s) const {
    return {pixelSize.x > 0 ? s.x / static_cast<float>(pixelSize.x) : 0.0f,
            pixelSize.y > 0 ? s.y / static_cast<float>(pixelSize.y) : 0.0f, s.z};
}

Vector3 CameraView::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelSize.x), v.y * static_cast<float>(pixelSize.y), v.z};
}

Ray CameraView::ViewportPointToRay(const Vector2& v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, forward());
    // A second point one unit deeper gives the direction through the pixel without depending on
    // farClipPlane.
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray CameraView::ScreenPointToRay(const Vector2& s) const {
    Vector3 v = ScreenToViewportPoint({s.x, s.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

std::array<Plane, 6> CameraView::FrustumPlanes() const {
    return GeometryUtility::CalculateFrustumPlanes(ViewProjectionMatrix());
}

Quaternion LookRotationTowards(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 f = target - eye;
    float len = glm::length(f);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    f /= len;
    Vector3 r = glm::cross(up, f);
    // When up is parallel to the view the cross product vanishes, so world z stands in for up; if
    // the view runs along z as well, +x is taken as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising and the three columns form
    // a pure rotation, as quat_cast requires.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where local x, y, z go
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
