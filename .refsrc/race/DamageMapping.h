#pragma once
// One row of the damage table: hits from `Direction` with a closing speed in [MinVelocity,
// MaxVelocity) cost `Damage` hit points.
#include "race/CollisionDirection.h"

struct DamageMapping {
    CollisionDirection Direction = CollisionDirection::None;
    float MinVelocity = 0.0f;  // metres per second, inclusive
    float MaxVelocity = 0.0f;  // exclusive
    float Damage = 0.0f;       // hit points

    bool matches(float velocity, CollisionDirection direction) const {
        return MinVelocity <= velocity && velocity < MaxVelocity && direction == Direction;
    }
};
