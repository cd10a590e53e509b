#pragma once
// The race as the cameras see it in a scene opened on its own (no race controller yet): it
// reports the player's car that PlayerCar placed. A race controller registering itself later
// replaces it.
#include "car/camera/RaceLink.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kestova::scenes {

class DirectRace : public engine::Component, public RaceLink {
    ENGINE_COMPONENT(DirectRace)
public:
    engine::Ref<engine::GameObject> Car;

    std::optional<CarMotion> PlayerCarMotion() const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestova::scenes
