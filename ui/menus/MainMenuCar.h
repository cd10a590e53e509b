#pragma once
// The chosen car standing in the menu scene: when the scene starts the next race's shadows are
// switched on and the last car raced is selected; every selection replaces the model at
// CarPosition with the new car's look. The paint and parts the player bought come with visual
// tuning; until it exists the car shows its authored colours.
#include "core/events/SelectCarGameEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarPreset;

namespace engine {
class GameObject;
}

namespace Orrindale::Kestova {

class SelectCar;

class MainMenuCar : public engine::Component {
    ENGINE_COMPONENT(MainMenuCar)
public:
    engine::Ref<engine::GameObject> CarPosition;
    SelectCar* Cars = nullptr;
    engine::AssetReference<Events::SelectCarGameEvent> OnSelectCar;
    engine::Ref<engine::GameObject> CarInScene;

    void ShowCar(::CarPreset* car, int index, int count);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace Orrindale::Kestova
