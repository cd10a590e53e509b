/*
 * Turns an engine contact into the race's terms: the other object's tag gives the source, and
 * averages over the contact points give the closing speed and the side of the hit.
 */
#include "race/CarCollision.h"

#include <cmath>

#include "car/handling/CarController.h"
#include "core/balance/C.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

CollisionSource CarCollision::SourceOf(const engine::GameObject* other) {
    if (other == nullptr) return CollisionSource::None;
    if (other->CompareTag(C::CarTag)) return CollisionSource::Traffic;
    if (other->CompareTag(C::ResetDriftTag)) return CollisionSource::Environment;
    if (other->CompareTag(C::Signpost)) return CollisionSource::Signpost;
    return CollisionSource::None;
}

CarCollision CarCollision::Resolve(const CarController& car, const engine::Collision& contact) {
    CarCollision result;
    result.Source = SourceOf(contact.gameObject());
    // The source is already set here; leaving now also avoids dividing by a count of zero.
    if (contact.contacts.empty()) return result;
    const engine::Vector3 forward = car.transform().forward();
    float closing = 0.0f;
    float direction = 0.0f;
    for (const engine::ContactPoint& point : contact.contacts) {
        closing += glm::dot(contact.relativeVelocity, point.normal);
        direction += glm::dot(forward, point.normal);
    }
    const float count = static_cast<float>(contact.contacts.size());
    // The sign is dropped after averaging, so opposed projections cancel: 6 and -2 give 2, not 4.
    result.Velocity = std::abs(closing / count);
    result.Direction = direction / count;
    return result;
}
