/*
 * Returns the car of the first input component found that controls one, or null when none does.
 */
#include "race/hud/HudPlayerCar.h"

#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "engine/core/Engine.h"

CarController* HudPlayerCar::Find() {
    for (UserControl* input : engine::Engine::Current().FindObjectsOfType<UserControl>())
        if (input->ControlledCar) return input->ControlledCar.get();
    return nullptr;
}
