#pragma once
// A plane as dot(normal, p) + distance = 0; points with a positive distance are on the normal's side.
#include "engine/math/Ray.h"
#include "engine/math/Types.h"

namespace engine {

struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal_, float distance_);
    Plane(const Vector3& normal_, const Vector3& point);
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& point) const;
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    // Distance along the ray to the plane. False when parallel or the plane lies behind the origin.
    bool Raycast(const Ray& ray, float* enter) const;
};

}  // namespace engine
