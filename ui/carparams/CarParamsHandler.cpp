/*
 * Carries the shown car's raw values into shared variables for the rows to read. Awake widens the
 * parameter ranges before OnEnable writes a car, so the rows' first ratings already have a scale.
 */
#include "ui/carparams/CarParamsHandler.h"

#include "car/definition/DataCarPreset.h"
#include "engine/core/GameObject.h"
#include "ui/carparams/CarParams.h"
#include "ui/carparams/FloatVariable.h"
#include "ui/menus/MainMenuCar.h"
#include "ui/menus/SelectCar.h"

namespace Orrindale::Kestova {

void CarParamsHandler::Awake() {
    if (Config != nullptr) Config->CalculateRanges();
}

void CarParamsHandler::OnEnable() {
    if (const ::CarPreset* car = CurrentCar()) Write(*car);
}

void CarParamsHandler::OnSelectCar(::CarPreset* car, int, int) {
    if (car != nullptr) Write(*car);
}

void CarParamsHandler::OnCarUpgradeFinished(::CarPreset* car, int, int) {
    if (car != nullptr && car == CurrentCar()) Write(*car);
}

const ::CarPreset* CarParamsHandler::CurrentCar() const {
    // With no menu car set, OnEnable and finished upgrades write nothing, while a selection still
    // does.
    if (!Car || Car->Cars == nullptr) return nullptr;
    return Car->Cars->CurrentCar;
}

void CarParamsHandler::Write(const ::CarPreset& car) {
    auto set = [](FloatVariable* variable, float value) {
        if (variable != nullptr) variable->Value = value;
    };
    set(Power, car.GetPower());
    set(TopSpeed, car.GetSpeed());
    set(Control, car.GetControl());
    set(Braking, car.GetBrakes());
    set(Durability, car.GetDurability());
    set(CoinsMultiplier, car.GetScoreMultiplier());
    // Comes after all six writes, because waking rows read the variables in OnEnable and take them
    // as their first values.
    if (Rows && !Rows->activeSelf()) Rows->SetActive(true);
}

}  // namespace Orrindale::Kestova
