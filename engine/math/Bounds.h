#pragma once
// An axis-aligned box given by centre and half size. Contains and Intersects are inclusive: a point
// on the surface is inside, boxes that only touch intersect.
#include "engine/math/Types.h"

namespace engine {

struct Ray;

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    constexpr Bounds() = default;
    // `size` is the full size, as a box is usually authored.
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box to hold the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the full size by `amount` on every axis.
    void Expand(float amount);
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    // Distance along the ray to the first hit of the box surface (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;

    // The box around this box after the transform (its eight corners transformed).
    Bounds Transformed(const Matrix4x4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
