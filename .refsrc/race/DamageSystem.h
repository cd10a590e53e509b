#pragma once
// What a scored contact actually costs the player's car. A hit opens a short window
// (`calculator.invulnerability` seconds, counted down in scaled frame time) in which further hits
// cost only what they exceed the worst hit of the window by, so one crash is charged once, at its
// worst. The window is not extended by later hits; it opens also for a hit that costs nothing.
#include "engine/core/AssetReference.h"
#include "engine/core/Component.h"
#include "race/CarCollision.h"
#include "race/CarDamage.h"

class DamageSystem : public engine::Component {
    ENGINE_COMPONENT(DamageSystem)
public:
    engine::AssetReference<CarDamage> calculator;
    float damage = 0.0f;           // the worst hit of the current window
    float invulnerability = 0.0f;  // seconds left in the window

    // Hit points to charge for `collision`; 0 without a damage table.
    float evaluate(const CarCollision& collision);

    void Update() override;
};
