/*
 * Copies the selected car's caption into a text, both by asking the selector for its current car
 * and by listening to the selection channel.
 */
#include "ui/carparams/CarName.h"

#include "car/definition/DataCarPreset.h"
#include "core/events/SelectCarGameEvent.h"
#include "engine/ui/Text.h"
#include "ui/menus/SelectCar.h"

namespace Orrindale::Kestova {

void CarName::Awake() {
    if (Cars != nullptr) Show(Cars->CurrentCar);
}

void CarName::OnEnable() {
    // A selection made while disabled goes unheard, so the current car is read again here.
    if (Cars != nullptr) Show(Cars->CurrentCar);
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->AddListener(this, &CarName::OnCarSelected);
}

void CarName::OnDisable() {
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->RemoveListener(this, &CarName::OnCarSelected);
}

void CarName::OnCarSelected(::CarPreset* car, int, int) {
    Show(car);
}

void CarName::Show(const ::CarPreset* car) {
    // A null car leaves the previous caption standing.
    if (Text && car != nullptr) Text->text = car->CarCaption();
}

}  // namespace Orrindale::Kestova
