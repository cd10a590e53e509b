/*
 * Describes a collision sphere by radius and centre. LocalShape builds the shape from the current
 * fields on every call, so no second copy needs updating.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    ColliderShape LocalShape() const override { return ColliderShape::Sphere(radius_, center_); }

private:
    float radius_ = 0.5f;
    Vector3 center_{0.0f};
};

}  // namespace engine
