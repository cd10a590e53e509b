#pragma once
// Plain records shared by the physics world, its queries and its contact reports.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;

// Handles into the physics world. A handle whose object was destroyed stays invalid for ever: slots
// are reused only with a new generation, so stale handles never alias a newer object.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no body
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no collider
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

enum class BodyType { Static, Dynamic, Kinematic };

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // metres per second squared, independent of mass
    Impulse,         // newton seconds, applied at once
    VelocityChange,  // metres per second, applied at once, independent of mass
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// Triangle soup for mesh colliders. Shared so that one road mesh can back several colliders and
// outlive any of them.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

// The shape of one collider, in the local frame of its body's object (before the centre of mass
// shift). Sizes are full sizes, as an editor shows them.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 size{1.0f};                        // box
    float radius = 0.5f;                       // sphere, capsule
    float height = 2.0f;                       // capsule, end to end including both caps
    int direction = 1;                         // capsule axis: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh

    static ColliderShape Box(const Vector3& size, const Vector3& center = Vector3(0.0f)) {
        ColliderShape s;
        s.type = ShapeType::Box;
        s.size = size;
        s.center = center;
        return s;
    }
    static ColliderShape Sphere(float radius, const Vector3& center = Vector3(0.0f)) {
        ColliderShape s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.center = center;
        return s;
    }
    static ColliderShape Capsule(float radius, float height, int direction = 1,
                                 const Vector3& center = Vector3(0.0f)) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        s.center = center;
        return s;
    }
    static ColliderShape Mesh(std::shared_ptr<const TriangleMesh> mesh) {
        ColliderShape s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(mesh);
        return s;
    }
};

// What a ray or sphere cast found.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    BodyId bodyId;
    ColliderId colliderId;
    void* bodyOwner = nullptr;
    void* colliderOwner = nullptr;
    int layer = 0;  // layer of the collider hit

    // With the components, owners are the Collider and the Rigidbody (none for static colliders).
    Collider* collider() const { return static_cast<Collider*>(colliderOwner); }
    Rigidbody* rigidbody() const { return static_cast<Rigidbody*>(bodyOwner); }
};

// One point of a contact, seen from one of the two bodies: the normal points from the other body
// towards this one, so driving head-on into a wall gives forward · normal ≈ −1.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;  // negative while penetrating
    ColliderId thisColliderId;
    ColliderId otherColliderId;
    void* thisColliderOwner = nullptr;
    void* otherColliderOwner = nullptr;

    Collider* thisCollider() const { return static_cast<Collider*>(thisColliderOwner); }
    Collider* otherCollider() const { return static_cast<Collider*>(otherColliderOwner); }
};

enum class ContactEventType { Enter, Exit };

// One side of a contact between two bodies. Every begin and end of a contact yields two of these,
// one for each body, each in that body's point of view.
struct CollisionEvent {
    ContactEventType type = ContactEventType::Enter;
    BodyId body;
    BodyId otherBody;
    void* bodyOwner = nullptr;
    void* otherBodyOwner = nullptr;
    ColliderId collider;       // this body's collider of the first contact point
    ColliderId otherCollider;  // the other body's collider of the first contact point
    void* colliderOwner = nullptr;
    void* otherColliderOwner = nullptr;
    // Velocity of the other body minus this body's at the first contact point, taken before the
    // step resolved the impact (so an approach at 20 m/s gives 20 m/s, not the rebound).
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;  // empty on Exit
};

// A trigger and a body start or stop overlapping. The body counts once however many of its
// colliders overlap the trigger.
struct TriggerEvent {
    ContactEventType type = ContactEventType::Enter;
    ColliderId trigger;
    void* triggerOwner = nullptr;
    BodyId triggerBody;  // the body the trigger is attached to, if any
    BodyId otherBody;
    void* otherBodyOwner = nullptr;
    ColliderId otherCollider;  // the other body's collider that overlapped first
    void* otherColliderOwner = nullptr;
};

}  // namespace engine
