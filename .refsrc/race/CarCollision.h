#pragma once
// One contact of a car as the race scores it: what was hit, how hard and from which side.
#include "race/CollisionSource.h"

namespace engine {
struct Collision;
class GameObject;
}  // namespace engine
class CarController;

struct CarCollision {
    CollisionSource Source = CollisionSource::None;
    // Mean closing speed along the contact normals, metres per second, never negative.
    float Velocity = 0.0f;
    // Mean of the car's forward axis · the contact normals, -1 to 1. The normals point from the
    // other object to the car, so a nose-first hit reads -1.
    float Direction = 0.0f;

    // The source by the other object's tag: "Car" traffic, "ResetDriftCollision" scenery that ends a
    // drift, "Signpost" a signpost, anything else (or no object) none.
    static CollisionSource SourceOf(const engine::GameObject* other);
    // A contact of `car` resolved; no contact points give speed and direction 0.
    static CarCollision Resolve(const CarController& car, const engine::Collision& contact);
};
