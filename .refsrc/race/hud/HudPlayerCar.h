#pragma once
// The car the HUD shows: the race's player car, the one carrying the player's input component.
class CarController;

class HudPlayerCar {
public:
    static CarController* Find();
};
