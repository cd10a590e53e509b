/*
 * Implements the axis-aligned box kept as centre and half size: work on corners derives min and
 * max from the pair, and changes go back through SetMinMax. Corners are taken as given, so a min
 * above its max yields negative extents, and Contains then rejects every point.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Ray.h"

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // The half size comes first because the centre is built on it: 2 to 6 gives extents 2, centre
    // 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 alo = min(), ahi = max(), blo = o.min(), bhi = o.max();
    return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z &&
           ahi.z >= blo.z;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

// Half goes to each side: Expand(1) turns extents 1 into 1.5, so size 2 becomes 3.
void Bounds::Expand(float amount) { extents += Vector3(amount * 0.5f); }

Vector3 Bounds::ClosestPoint(const Vector3& point) const { return glm::clamp(point, min(), max()); }

float Bounds::SqrDistance(const Vector3& point) const {
    Vector3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slab test; an axis the ray runs parallel to only needs the origin inside that slab.
    float tmin = 0.0f;
    // Since tmin starts at 0, a box behind the origin has a negative tmax and fails tmin > tmax.
    float tmax = std::numeric_limits<float>::infinity();
    Vector3 lo = min(), hi = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (distance) *distance = tmin;
    return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Arvo's method: the new half size is the absolute linear part applied to the old one.
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    // A quarter turn about z swaps the x and y extents.
    Vector3 e(0.0f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
