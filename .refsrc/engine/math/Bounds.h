#pragma once
// Axis-aligned box as a centre and half-size, the form physics and culling hand around. All tests
// are inclusive of the faces, so touching boxes intersect and points on the surface are inside.
#include "engine/math/Types.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size; non-negative for a valid box

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box just enough to hold point (or the other box).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (half on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The point on or inside the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    // Whether the ray from origin along direction (any non-zero length) meets the box. distance is
    // the world distance to the entry point, or 0 when origin is already inside.
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
