#pragma once
// The player car's health on the HUD: two filled images, the current health in front and a
// pending segment behind it that stays for ShrinkTimeout seconds after a hit (coloured
// DamageColor), then shrinks to the current health at ShrinkSpeed fill per second (coloured
// HealthColor). Frame time is scaled: a paused race holds the segment.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Image;
}

class HealthBar : public engine::Component {
    ENGINE_COMPONENT(HealthBar)
public:
    engine::Ref<engine::Image> PendingDamage;
    engine::Ref<engine::Image> CurrentHealth;
    engine::Color HealthColor = engine::Color::White();
    engine::Color DamageColor{1.0f, 0.2f, 0.2f, 1.0f};
    float ShrinkTimeout = 0.5f;  // seconds
    float ShrinkSpeed = 0.5f;    // fill per second
    float ShrinkTimer = 0.0f;

    // Both images show `amount` (0 to 1).
    void SetHealth(float amount);
    // Takes `fraction` of the whole bar off the current health (never below 0) and restarts the
    // pending segment's wait.
    void ApplyDamage(float fraction);

    void Start() override;
    void Update() override;
};
