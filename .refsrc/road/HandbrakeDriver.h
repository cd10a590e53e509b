#pragma once
// Holds a stopped car where it stands: no throttle, the handbrake on, every physics step. The
// spawner puts one on traffic cars (and the race on the player's car) when the race is over.
#include "car/handling/IHandbrakeDriver.h"
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

class CarController;

namespace Orrindale::Kestova::AI {

class HandbrakeDriver : public Orrindale::BaseBehaviour, public IHandbrakeDriver {
    ENGINE_COMPONENT(HandbrakeDriver)
public:
    engine::Ref<::CarController> controller;
    float vertical = 0.0f;
    float desiredSpeed = 0.0f;

    using Orrindale::BaseBehaviour::Init;
    void Init(::CarController& car) {
        controller = &car;
        desiredSpeed = 0.0f;
    }
    void FixedUpdate() override;
};

}  // namespace Orrindale::Kestova::AI
