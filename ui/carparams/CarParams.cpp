/*
 * Widens the five parameters' ranges from the regime's cars, so that every car is rated on one
 * scale. The call without arguments collects the cars and hands them to the list version, which
 * feeds in each car's present and fully upgraded values. It has to run before values are rated.
 */
#include "ui/carparams/CarParams.h"

#include <vector>

#include "car/definition/CarPreset.h"
#include "core/balance/B.h"
#include "core/balance/GameSettings.h"
#include "engine/core/JsonFields.h"

namespace Orrindale::Kestova {

void CarParams::CalculateRanges() {
    std::vector<const ::CarPreset*> cars;
    const GameBalance::GameSettings* settings = B::GameSettings();
    const GameBalance::DriftRegimeSettings* regime = settings ? settings->DriftRegimeSettings() : nullptr;
    if (regime != nullptr)
        for (const auto& car : regime->CarsForThisRegime())
            if (car.get() != nullptr) cars.push_back(car.get());
    CalculateRanges(cars);
}

// Ranges only widen and are not reset here, so running again over unchanged cars alters nothing.
// The list must hold no null pointers.
void CarParams::CalculateRanges(const std::vector<const ::CarPreset*>& cars) {
    for (const ::CarPreset* car : cars) {
        auto feed = [](CarParam* param, float current, float max) {
            if (param == nullptr) return;
            // Two cars with power 100 (180 upgraded) and 150 (240 upgraded) leave Power ranging
            // from 100 to 240.
            param->UpdateRange(current);
            param->UpdateRange(max);
        };
        feed(Power.get(), car->GetPower(), car->GetMaxPower());
        feed(TopSpeed.get(), car->GetSpeed(), car->GetMaxSpeed());
        feed(Control.get(), car->GetControl(), car->GetMaxControl());
        feed(Braking.get(), car->GetBrakes(), car->GetMaxBrakes());
        feed(Durability.get(), car->GetDurability(), car->GetMaxDurability());
    }
}

void CarParams::FromJson(const nlohmann::json& json) {
    ScriptableObject::FromJson(json);
    engine::ReadField(json, "Power", Power);
    engine::ReadField(json, "TopSpeed", TopSpeed);
    engine::ReadField(json, "Control", Control);
    engine::ReadField(json, "Braking", Braking);
    engine::ReadField(json, "Durability", Durability);
}

}  // namespace Orrindale::Kestova
