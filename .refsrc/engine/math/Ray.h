/*
 * Pairs an origin with a direction that the constructor scales to unit length, so GetPoint's
 * distance is in world units.
 */
#pragma once
// A half line; the direction is kept normalised.
#include <glm/geometric.hpp>

#include "engine/math/Types.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(Normalized(direction_)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    // A vector too short to normalise becomes zero, and GetPoint then returns origin.
    static Vector3 Normalized(const Vector3& v) {
        float len = glm::length(v);
        return len > 1e-5f ? v / len : Vector3(0.0f);
    }
};

}  // namespace engine
