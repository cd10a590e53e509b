/*
 * Describes a capsule by radius, full height, axis and centre, all before scaling; LocalShape
 * packs them into the shape that the physics system scales and places.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, both caps included.
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int direction);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    ColliderShape LocalShape() const override {
        return ColliderShape::Capsule(radius_, height_, direction_, center_);
    }

private:
    float radius_ = 0.5f;
    // With the default radius of 0.5 the two caps take up 1 of these 2 units, leaving a straight
    // section of 1.
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 center_{0.0f};
};

}  // namespace engine
