#pragma once
// Who builds the race's car: the scenes install one that dresses it as a played car (effects,
// sounds, input, on-screen controls, chase camera, the autopilot when asked for). Without one the
// race controller builds the bare car and gives it the player's input.
#include "car/handling/CarPose.h"

namespace engine {
class GameObject;
}
class CarPreset;

class PlayerCarMaker {
public:
    virtual ~PlayerCarMaker() = default;
    // The car's root object, or null (with the reason logged).
    virtual engine::GameObject* Make(const ::CarPreset& preset, const CarPose& pose) = 0;
};
