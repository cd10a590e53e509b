#pragma once
// The car screen's source of raw values: writes the shown car's five parameters and its coins
// multiplier into six shared variables, which the parameter rows read. Ranges every parameter over
// the regime's cars when created. Also writes them when enabled, from the menu car's current car,
// so that a panel opened after the car was chosen (the choice is made when the menu scene starts,
// before the car screen is shown) never shows another car's values. `Rows`, when set, is switched
// on the first time there is a car to write: the menu's windows wake while the scene is built,
// before any car is chosen, and rows made then would take nothing for their first value and glide
// from it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarPreset;

namespace engine {
class GameObject;
}

namespace Orrindale::Kestova {

class CarParams;
class FloatVariable;
class MainMenuCar;

class CarParamsHandler : public engine::Component {
    ENGINE_COMPONENT(CarParamsHandler)
public:
    CarParams* Config = nullptr;
    engine::Ref<MainMenuCar> Car;
    FloatVariable* Power = nullptr;
    FloatVariable* TopSpeed = nullptr;
    FloatVariable* Control = nullptr;
    FloatVariable* Braking = nullptr;
    FloatVariable* Durability = nullptr;
    FloatVariable* CoinsMultiplier = nullptr;
    engine::Ref<engine::GameObject> Rows;

    void Awake() override;
    void OnEnable() override;

    void OnSelectCar(::CarPreset* car, int index, int count);
    // Only for the car shown: an upgrade of another car changes nothing here.
    void OnCarUpgradeFinished(::CarPreset* car, int index, int count);

private:
    const ::CarPreset* CurrentCar() const;
    void Write(const ::CarPreset& car);
};

}  // namespace Orrindale::Kestova
