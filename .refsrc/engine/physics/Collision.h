#pragma once
// What a component's OnCollisionEnter / OnCollisionExit receives: the other side of a contact.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    // Normals point from the other object towards this one; empty on exit.
    std::vector<ContactPoint> contacts;
    // The other body's velocity minus this one's at the first contact, before the impact.
    Vector3 relativeVelocity{0.0f};
    Ref<Collider> collider;       // the other object's collider that touched
    Ref<Rigidbody> rigidbody;     // the other object's rigid body; null for static colliders
    Ref<GameObject> otherObject;  // the rigid body's object, else the collider's

    // The other object: read or change its tag, layer, components through it.
    GameObject* gameObject() const { return otherObject.get(); }
    Transform* transform() const { return otherObject ? &otherObject->transform() : nullptr; }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
