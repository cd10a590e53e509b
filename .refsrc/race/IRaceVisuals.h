#pragma once
// The visual parts the player bought for the race's car: the garage implements it and provides it
// on the engine; the race controller calls it when it places the car. Without one the car keeps its
// authored look.
namespace engine {
class GameObject;
}
class CarPreset;

class IRaceVisuals {
public:
    virtual ~IRaceVisuals() = default;
    // Finishes the installations waiting for this car.
    virtual void InstallPending(const ::CarPreset& car) = 0;
    // Dresses the placed car in the player's tuning.
    virtual void Apply(const ::CarPreset& car, engine::GameObject& placed) = 0;
};
