#pragma once
// Camera maths without GL: the view and projection of a camera pose, the conversions between
// world, viewport and screen space, and the frustum planes. Used by the GL renderer, by the
// null renderer's culling and by game code that asks where a world point shows on screen.
//
// The camera looks along its local +z with +y up and +x right, and the image shows that frame
// unmirrored: world +x appears to the right when looking along world +z.
// Screen space: pixels of the render target, origin bottom-left, y up. Viewport space: the same
// scaled to 0..1. For both, z of a point is its depth along the camera's forward in world units.
#include <array>

#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Types.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct CameraView {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Vector2Int pixelSize{1280, 720};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    float aspect() const;
    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;

    // World to camera-local (x right, y up, z forward).
    Matrix4x4 ViewMatrix() const;
    // Camera-local to GL clip space (depth −1..1 from near to far).
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the pixel.
    Ray ViewportPointToRay(const Vector2& viewport) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    // Left, right, bottom, top, near, far; normals point inwards.
    std::array<Plane, 6> FrustumPlanes() const;
};

// Builds a pose looking from `eye` at `target` with world up (for tests and tools).
Quaternion LookRotationTowards(const Vector3& eye, const Vector3& target, const Vector3& up = kVectorUp);

}  // namespace engine
