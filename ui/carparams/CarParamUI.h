#pragma once
// One row of the car screen's parameter panel: shows NewTarget's value (through Transform, as a
// rating) on its displays. The first value after the row is created is shown at once; every later
// one glides there at ChangeParamsSpeed per second of real time. A row switched off mid-glide
// lands on its target first, so it never comes back half-way.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/carparams/CarParamDisplay.h"

class CarPreset;

namespace Orrindale::Kestova {

class CarParamTransform;
class FloatVariable;

class CarParamUI : public engine::Component {
    ENGINE_COMPONENT(CarParamUI)
public:
    float ChangeParamsSpeed = 10.0f;  // rating units per second
    engine::Ref<CarParamTransform> Transform;
    std::vector<engine::Ref<CarParamDisplay>> Displays;
    FloatVariable* NewTarget = nullptr;
    float Value = 0.0f;
    float Target = 0.0f;
    bool Initialized = false;

    void OnEnable() override;
    void OnDisable() override;

    // The select-car and upgrade-finished channels' listeners: the variable has just been written.
    void OnSelectCar(::CarPreset* car, int index, int count);
    void OnCarUpgradeFinished(::CarPreset* car, int index, int count);

    void SelectCar(float value);
    bool Gliding() const { return gliding_; }

private:
    engine::Routine Glide(float value);
    void Show(float value);

    engine::RoutineHandle glide_;
    bool gliding_ = false;
};

}  // namespace Orrindale::Kestova
