#pragma once
// The race in a scene opened on its own (no race controller yet): it reports the player's car that
// PlayerCar placed and the car chosen for it; everything else keeps the no-race answers. A race
// controller provided later replaces it.
#include "car/RaceLink.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kestova::scenes {

class DirectRace : public engine::Component, public RaceLink {
    ENGINE_COMPONENT(DirectRace)
public:
    engine::Ref<engine::GameObject> Car;
    int CarId = 0;

    std::optional<CarMotion> PlayerCarMotion() const override;
    int RaceCarId() const override { return CarId; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestova::scenes
