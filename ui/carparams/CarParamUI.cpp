/*
 * Moves a row's shown number towards the value in its shared variable. Enabling and both channel
 * callbacks read that variable and end in SelectCar, which rates the value and either shows it at
 * once or starts the Glide routine. Glide steps Value once a frame and pushes it to the displays.
 */
#include "ui/carparams/CarParamUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "ui/carparams/CarParamTransform.h"
#include "ui/carparams/FloatVariable.h"

namespace Orrindale::Kestova {

namespace {

// Equal to within a float's rounding at their size.
bool Approximately(float a, float b) {
    // The tiny floor lets 0 compare equal to 0 under the strict test; without it Glide would never
    // end there.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void CarParamUI::OnEnable() {
    if (NewTarget != nullptr) SelectCar(NewTarget->Value);
}

void CarParamUI::OnDisable() {
    // The engine may have stopped the routine with the object already: the flag says it was going.
    if (!gliding_) return;
    if (glide_.running()) StopRoutine(glide_);
    glide_ = {};
    gliding_ = false;
    Value = Target;
    Show(Target);
}

void CarParamUI::OnSelectCar(::CarPreset*, int, int) {
    if (NewTarget != nullptr) SelectCar(NewTarget->Value);
}

void CarParamUI::OnCarUpgradeFinished(::CarPreset*, int, int) {
    if (NewTarget != nullptr) SelectCar(NewTarget->Value);
}

void CarParamUI::SelectCar(float value) {
    if (Transform) value = Transform->Calculate(value);
    // The old glide stops first, so two routines never move Value together; the new one starts
    // from the number now on show.
    if (glide_.running()) StopRoutine(glide_);
    glide_ = {};
    gliding_ = false;
    if (!Initialized) {
        Value = Target = value;
        Show(value);
        Initialized = true;
        return;
    }
    // Raised before the start, so a glide that finishes at once can still clear it.
    gliding_ = true;
    glide_ = StartRoutine(Glide(value));
}

engine::Routine CarParamUI::Glide(float value) {
    Target = value;
    while (!Approximately(Value, Target)) {
        const float step = ChangeParamsSpeed * engine::Time::unscaledDeltaTime();
        // The last step lands exactly: with a step of 1, going from 3 to 4.5 shows 4, then 4.5.
        Value = std::fabs(Target - Value) <= step ? Target : Value + std::copysign(step, Target - Value);
        Show(Value);
        co_await engine::NextFrame();
    }
    gliding_ = false;
}

void CarParamUI::Show(float value) {
    for (const auto& display : Displays)
        if (display) display->UpdateUI(value);
}

}  // namespace Orrindale::Kestova
