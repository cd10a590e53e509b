/*
 * Remembers the last value it was given and puts it on the slider at once when active, or on the
 * next enable when not.
 */
#include "ui/carparams/CarParamSliderDisplay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "ui/carparams/CarParam.h"

namespace Orrindale::Kestova {

void CarParamSliderDisplay::Awake() {
    if (Slider && Param != nullptr) {
        Slider->minValue = 0.0f;
        // With ratings from 1 to 10 the slider runs from 0 to 10, so the lowest rating still fills
        // a tenth.
        Slider->maxValue = std::max(Param->MinRating, Param->MaxRating);
    }
    Apply();
}

void CarParamSliderDisplay::OnEnable() {
    Apply();
}

void CarParamSliderDisplay::UpdateUI(float value) {
    ValueAtAwake = value;
    if (enabled() && gameObject().activeInHierarchy()) Apply();
}

void CarParamSliderDisplay::Apply() {
    if (Slider) Slider->SetValue(ValueAtAwake, false);
}

}  // namespace Orrindale::Kestova
