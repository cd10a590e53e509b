/*
 * Edits and queries an axis-aligned box, mostly through its two corners. Min and Max derive the
 * corners from the stored centre and half-size, and SetMinMax turns corners back into that form
 * for FromMinMax and Encapsulate. SqrDistance builds on ClosestPoint, and IntersectRay clips the
 * ray against one axis at a time.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <limits>

#include "engine/math/Vec.h"

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// A default box is the single point at the origin, so growing one keeps the origin inside. To fit
// a set of points, start from the first of them.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vec::Min(Min(), point), Vec::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

void Bounds::Expand(float amount) {
    extents += Vector3(amount * 0.5f);
}
void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 min = Min(), max = Max();
    const Vector3 otherMin = other.Min(), otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return Vec::Min(Vec::Max(point, Min()), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return Vec::SqrMagnitude(ClosestPoint(point) - point);
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    const Vector3 unit = Vec::Normalized(direction);
    // Without a direction there is no ray. distance is written only on a hit.
    if (unit == Vector3(0.0f)) return false;
    const Vector3 min = Min(), max = Max();
    // Slab test: the ray is inside the box while it is inside all three pairs of planes.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (unit[axis] == 0.0f) {
            // Parallel to this slab: either always inside it or never.
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float t1 = (min[axis] - origin[axis]) / unit[axis];
        float t2 = (max[axis] - origin[axis]) / unit[axis];
        // A ray heading to the negative side meets the max plane first. From 5 with direction -1
        // and a slab of 0 to 2, t1 is 5 and t2 is 3, swapped to enter at 3.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (exit < 0.0f) return false;  // the box is behind the origin
    distance = std::max(enter, 0.0f);
    return true;
}

}  // namespace engine
