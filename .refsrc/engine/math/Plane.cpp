/*
 * Builds planes with a unit normal and answers distance, projection and ray queries, all of them
 * through the signed distance in GetDistanceToPoint.
 */
#include "engine/math/Plane.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
Vector3 SafeNormal(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
}  // namespace

Plane::Plane(const Vector3& normal_, float distance_) : normal(SafeNormal(normal_)), distance(distance_) {}

// The normal field is declared before distance, so it is already normalised when distance is
// derived from it.
Plane::Plane(const Vector3& normal_, const Vector3& point)
    : normal(SafeNormal(normal_)), distance(-glm::dot(normal, point)) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(SafeNormal(glm::cross(b - a, c - a))), distance(-glm::dot(normal, a)) {}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return glm::dot(normal, point) + distance;
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float* enter) const {
    float denom = glm::dot(ray.direction, normal);
    float dist = -GetDistanceToPoint(ray.origin);
    if (std::fabs(denom) < 1e-7f) {
        if (enter) *enter = 0.0f;
        return false;
    }
    // With normal +y, distance 0, origin (0, 5, 0) and direction -y, dist is -5, denom -1 and t 5.
    float t = dist / denom;
    if (enter) *enter = t;
    return t > 0.0f;
}

}  // namespace engine
