/*
 * Keeps one subscription to a health event and turns each value it raises into a choice among
 * three particle effects. Linking, enabling and disabling all pass through Subscribe and
 * Unsubscribe, whose shared flag prevents a second listener.
 */
#include "race/EngineSmokes.h"

#include "engine/render/ParticleSystem.h"

namespace {

const engine::CallbackOp kSmokeOp("EngineSmokes.UpdateSmoke");

}  // namespace

void EngineSmokes::Link(std::shared_ptr<HealthEvent> health) {
    const bool wasSubscribed = subscribed_;
    // Must come before controller_ is replaced, since the listener has to leave the old event.
    Unsubscribe();
    controller_ = std::move(health);
    if (wasSubscribed || isActiveAndEnabled()) {
        Subscribe();
        UpdateSmoke(1.0f);
    }
}

void EngineSmokes::Subscribe() {
    if (!controller_ || subscribed_) return;
    controller_->AddListener(this, kSmokeOp, [this](float h) { UpdateSmoke(h); });
    subscribed_ = true;
}

void EngineSmokes::Unsubscribe() {
    if (controller_ && subscribed_) controller_->RemoveListener(this, kSmokeOp);
    subscribed_ = false;
}

void EngineSmokes::OnEnable() {
    Subscribe();
    UpdateSmoke(1.0f);
}

void EngineSmokes::OnDisable() {
    Unsubscribe();
}

void EngineSmokes::UpdateSmoke(float h) {
    engine::ParticleSystem* effects[] = {light.get(), medium.get(), heavy.get()};
    if (h > 0.67f) {
        for (engine::ParticleSystem* effect : effects)
            if (effect && effect->isEmitting()) effect->Stop();
        return;
    }
    // Health 0.5 picks index 0, 0.2 picks 1 and 0 picks 2; exactly 0.34 already counts as 1.
    const int wanted = h > 0.34f ? 0 : h > 0.0f ? 1 : 2;
    if (effects[wanted] && effects[wanted]->isEmitting()) return;
    for (int i = 0; i < 3; ++i) {
        if (!effects[i]) continue;
        if (i == wanted)
            effects[i]->Play();
        else if (effects[i]->isEmitting())
            effects[i]->Stop();
    }
}
