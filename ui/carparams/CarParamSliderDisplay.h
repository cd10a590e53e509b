#pragma once
// A rating on a slider from 0 to the larger rating bound of its parameter. While the slider is not
// on screen the value waits in ValueAtAwake and is put on it whenever the display becomes active
// again, so a panel switched off mid-glide never comes back showing the half-way value.
#include "engine/core/Ref.h"
#include "ui/carparams/CarParamDisplay.h"

namespace engine {
class Slider;
}

namespace Orrindale::Kestova {

class CarParam;

class CarParamSliderDisplay : public CarParamDisplay {
    ENGINE_COMPONENT(CarParamSliderDisplay)
public:
    engine::Ref<engine::Slider> Slider;
    CarParam* Param = nullptr;
    float ValueAtAwake = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void UpdateUI(float value) override;

private:
    void Apply();
};

}  // namespace Orrindale::Kestova
