/*
 * Holds a box's size and centre in its object's unscaled frame; LocalShape hands them to the
 * physics system, which applies the scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    ColliderShape LocalShape() const override { return ColliderShape::Box(size_, center_); }

private:
    Vector3 size_{1.0f};
    Vector3 center_{0.0f};
};

}  // namespace engine
