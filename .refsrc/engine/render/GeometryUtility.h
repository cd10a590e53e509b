#pragma once
// Frustum tests for culling and visibility, usable without a screen.
#include <array>
#include <span>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/render/CameraView.h"

namespace engine {

class GeometryUtility {
public:
    // Planes of the clip volume of a view-projection matrix (GL conventions): left, right, bottom,
    // top, near, far, normals pointing inwards.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& viewProjection);
    static std::array<Plane, 6> CalculateFrustumPlanes(const CameraView& camera) {
        return camera.FrustumPlanes();
    }
    // True when the box is inside or crosses every plane (conservative: a box near a frustum
    // corner may pass although it is just outside).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
    // The world box of a local box under a transform: the box around its eight moved corners.
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);
};

}  // namespace engine
