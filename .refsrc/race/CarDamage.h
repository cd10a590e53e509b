#pragma once
// The price of a scored contact in hit points: a signpost costs the same whatever happens; any
// other hit costs the first row of the table for its side and closing speed (nothing when no row
// matches). After a hit the race grants a short window in which one crash is not counted twice
// (DamageSystem).
//
// JSON: {"intervals": [{"Direction": "Frontal", "MinVelocity": 4, "MaxVelocity": 10, "Damage": 1},
// ...], "signpostDamage": 1, "invulnerability": 0.5}. Directions by name ("Frontal", "Sideways",
// "Back", "None"); speeds are metres per second.
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "race/CarCollision.h"
#include "race/CollisionDirection.h"
#include "race/DamageMapping.h"

class CarDamage : public engine::ScriptableObject {
    ENGINE_ASSET(CarDamage)
public:
    static constexpr const char* kAssetPath = "Balance/CarDamage";

    std::vector<DamageMapping> intervals;
    float signpostDamage = 0.0f;
    float invulnerability = 0.0f;  // seconds

    // The side of a hit from the mean of forward · normal, whose normals point from the other
    // object to the car: below -0.5 nose first, above 0.5 from behind, between (ends included)
    // from the side.
    static CollisionDirection DirectionOf(float direction);
    float evaluate(const CarCollision& collision) const;

    void FromJson(const nlohmann::json& json) override;
};
