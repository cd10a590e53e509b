#pragma once
// The car being chosen in the menus: pages through the cars of a balance regime (every player car)
// and announces each choice with its index and the number of cars. A data asset, so the choice
// outlives the menu scene: coming back from a race shows the car raced.
#include <vector>

#include "core/balance/RegimeSettings.h"
#include "core/events/SelectCarGameEvent.h"
#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"

namespace Orrindale::Kestova {

namespace Data {
class CarPreset;
}

class SelectCar : public engine::ScriptableObject {
    ENGINE_ASSET(SelectCar)
public:
    static constexpr const char* kPath = "UI/Menus/SelectCar";

    engine::AssetReference<GameBalance::RegimeSettings> SelectedRegime;
    engine::AssetReference<Events::SelectCarGameEvent> OnSelectCar;
    Data::CarPreset* CurrentCar = nullptr;
    int CurrentCarIndex = -1;  // until loaded

    // The regime's cars that are the game's car definitions, in list order.
    std::vector<Data::CarPreset*> Cars() const;

    // The car whose id is the profile's LastCarId, else the first (a new profile's 65535 matches
    // none); then announced.
    void LoadLastCar();
    // One car on or back, wrapping round both ends.
    void NextCar();
    void PrevCar();
    // Selects the car at `index` (taken round the list, so -1 is the last) and announces it. An
    // empty list selects nothing and logs an error.
    void Select(int index);

    // The shared asset.
    static SelectCar* Instance();

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Orrindale::Kestova
