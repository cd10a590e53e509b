#pragma once
// Smoke from the player car's engine as it gets worse: none above two thirds of its durability,
// light smoke down to a third, medium above nothing, heavy at nothing. One effect emits at a time.
// It listens to the race's health event while enabled (the race links it when the car is placed)
// and starts at full health.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/HealthEvent.h"

namespace engine {
class ParticleSystem;
}

class EngineSmokes : public engine::Component {
    ENGINE_COMPONENT(EngineSmokes)
public:
    engine::Ref<engine::ParticleSystem> light;
    engine::Ref<engine::ParticleSystem> medium;
    engine::Ref<engine::ParticleSystem> heavy;

    // The race's health event; shared, so either side may go first. Linking an enabled component
    // moves its subscription over.
    void Link(std::shared_ptr<HealthEvent> health);
    // Shows the smoke for health `h` (a fraction of the maximum).
    void UpdateSmoke(float h);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    std::shared_ptr<HealthEvent> controller_;
    bool subscribed_ = false;
};
