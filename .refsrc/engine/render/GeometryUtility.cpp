#include "engine/render/GeometryUtility.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i]);
        float len = glm::length(n);
        if (len < 1e-20f) len = 1.0f;
        planes[i].normal = n / len;
        planes[i].distance = raw[i].w / len;
    }
    return planes;
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& b) {
    for (const Plane& p : planes) {
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
}

Bounds GeometryUtility::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // Arvo's method: the new half size is the absolute linear part applied to the old one.
    Bounds out;
    out.center = Vector3(m * Vector4(local.center, 1.0f));
    out.extents = Vector3(0.0f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out.extents[row] += std::fabs(m[col][row]) * local.extents[col];
    return out;
}

}  // namespace engine
