#pragma once
// A car's look made of plain shapes: a box body with a narrower cabin box in the first paint
// colour, red rear lights and dark cylinder wheels, all from the car's body numbers. A stand-in
// look for tests and debugging (CarBuilder::SetLookBuilder); the game uses CarVisual.
#include "car/builder/CarLook.h"

class CarPreset;
struct CarTemplateData;

namespace engine {
class GameObject;
}

class PlainCarLook {
public:
    // Adds the view objects under `car` (the car's root, origin on the ground below the middle of
    // the wheelbase) and returns them.
    static CarLook Build(engine::GameObject& car, const CarPreset& preset);
};
