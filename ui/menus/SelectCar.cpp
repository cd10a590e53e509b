/*
 * Keeps the current car choice over the list of a balance regime. LoadLastCar, NextCar and PrevCar
 * each work out an index and pass it to Select, the one place that wraps it, stores the choice and
 * dispatches the event. The list is rebuilt from the regime on each call, so an index has meaning
 * only against the list of that moment.
 */
#include "ui/menus/SelectCar.h"

#include "car/definition/DataCarPreset.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova {

// Entries of another type are dropped, so a position here can differ from the one in the regime's
// own list.
std::vector<Data::CarPreset*> SelectCar::Cars() const {
    std::vector<Data::CarPreset*> cars;
    if (const GameBalance::RegimeSettings* regime = SelectedRegime.get())
        for (const auto& entry : regime->CarsForThisRegime())
            if (auto* car = dynamic_cast<Data::CarPreset*>(entry.get())) cars.push_back(car);
    return cars;
}

void SelectCar::LoadLastCar() {
    const std::vector<Data::CarPreset*> cars = Cars();
    int index = 0;
    if (Saves::PlayerProfile::CurrentProfile()) {
        const std::uint16_t last = Saves::PlayerProfile::LastCarId();
        for (std::size_t i = 0; i < cars.size(); ++i)
            if (cars[i]->Id() == last) {
                index = static_cast<int>(i);
                break;
            }
    }
    Select(index);
}

// Before anything is loaded the index is -1, so this picks the first car.
void SelectCar::NextCar() {
    Select(CurrentCarIndex + 1);
}

void SelectCar::PrevCar() {
    Select(CurrentCarIndex - 1);
}

void SelectCar::Select(int index) {
    const std::vector<Data::CarPreset*> cars = Cars();
    if (cars.empty()) {
        engine::Log::Error("The car selection's regime has no cars to choose from.");
        CurrentCar = nullptr;
        CurrentCarIndex = -1;
        return;
    }
    // Signed, so that a negative index keeps a negative remainder for the next step to correct:
    // with 5 cars, -1 becomes -1, then 4; an index of 5 becomes 0.
    const int count = static_cast<int>(cars.size());
    // Floor modulo: one back from the first car is the last, not index -1.
    CurrentCarIndex = ((index % count) + count) % count;
    CurrentCar = cars[static_cast<std::size_t>(CurrentCarIndex)];
    // Dispatched after both fields are stored, so a listener reading them back finds the new
    // choice.
    if (const Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->Dispatch(CurrentCar, CurrentCarIndex, count);
}

SelectCar* SelectCar::Instance() {
    return engine::Resources::Load<SelectCar>(kPath);
}

void SelectCar::FromJson(const nlohmann::json& json) {
    engine::ReadField(json, "SelectedRegime", SelectedRegime);
    engine::ReadField(json, "OnSelectCar", OnSelectCar);
}

}  // namespace Orrindale::Kestova
