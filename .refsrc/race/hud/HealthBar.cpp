/*
 * Lowers the front fill at once on damage and lets Update bring the pending fill down to it over
 * later frames.
 */
#include "race/hud/HealthBar.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void HealthBar::SetHealth(float amount) {
    if (PendingDamage) PendingDamage->fillAmount = amount;
    if (CurrentHealth) CurrentHealth->fillAmount = amount;
}

void HealthBar::ApplyDamage(float fraction) {
    // A new hit restarts the wait even while the segment is shrinking, so quick hits merge into
    // one segment.
    ShrinkTimer = ShrinkTimeout;
    if (CurrentHealth)
        CurrentHealth->fillAmount = std::clamp(CurrentHealth->fillAmount - fraction, 0.0f, 1.0f);
}

void HealthBar::Start() {
    SetHealth(1.0f);
}

void HealthBar::Update() {
    if (!PendingDamage || !CurrentHealth) return;
    const float target = CurrentHealth->fillAmount;
    if (!(target < PendingDamage->fillAmount)) return;
    const float dt = engine::Time::deltaTime();
    if (ShrinkTimer > 0.0f) {
        ShrinkTimer -= dt;
        PendingDamage->color = DamageColor;
    } else {
        const float step = ShrinkSpeed * dt;
        const float gap = PendingDamage->fillAmount - target;
        // Landing on the target avoids overshoot: at speed 0.5 and a 0.02 s frame the step is
        // 0.01, so a gap of 0.004 closes exactly.
        PendingDamage->fillAmount = gap <= step ? target : PendingDamage->fillAmount - step;
        PendingDamage->color = HealthColor;
    }
}
