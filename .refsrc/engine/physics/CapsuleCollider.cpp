/*
 * Each setter stores its value and then calls ShapeChanged, so that a capsule already in the world
 * is refitted.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // An axis out of range is pulled in: -1 becomes 0 and 5 becomes 2.
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

}  // namespace engine
