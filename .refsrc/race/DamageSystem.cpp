/*
 * Charges hits against a countdown window that evaluate opens and Update runs down.
 */
#include "race/DamageSystem.h"

#include "engine/core/Time.h"

float DamageSystem::evaluate(const CarCollision& collision) {
    const CarDamage* table = calculator.get();
    const float d = table ? table->evaluate(collision) : 0.0f;
    if (invulnerability > 0.0f) {
        if (d <= damage) return 0.0f;
        // With 30 as the window's worst, a hit of 50 costs 20 and another 50 then costs 0.
        const float excess = d - damage;
        damage = d;
        return excess;
    }
    damage = d;
    invulnerability = table ? table->invulnerability : 0.0f;
    return d;
}

void DamageSystem::Update() {
    if (invulnerability > 0.0f) invulnerability -= engine::Time::deltaTime();
}
