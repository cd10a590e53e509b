#pragma once
// Builds a drivable car from its definition: the root object (tag "Car") with a Rigidbody of the
// car's mass and centre of mass (the "COM" child), a compound body collider (lower body and
// cabin boxes), four wheel colliders with the axles' suspension and tyres, the wheel models and
// body from the look builder, and the game's CarController wired to all of it.
//
// Frame of the car: x right, y up, z forward, origin on the ground below the middle of the
// wheelbase; the wheels hang so that they rest at their suspension's target position there.
#include <functional>

#include "car/builder/CarLook.h"
#include "car/handling/CarPose.h"

class CarPreset;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CarBuilder {
public:
    // How much tyre smoke every car makes at each graphics quality.
    static constexpr const char* kWheelParticlesAsset = "Configs/WheelParticles";

    // The car definition with this id among assets/cars, or null.
    static const CarPreset* FindPreset(int carId);

    // The car with this id at `pose` in the active scene; null (with an error logged) for an id
    // no car has.
    static engine::GameObject* BuildCar(int carId, const CarPose& pose);
    // With a parent the car is built as its child (`pose` in the parent's space); below an inactive
    // parent nothing of it wakes up, which makes a template to clone.
    static engine::GameObject& BuildCar(const CarPreset& preset, const CarPose& pose,
                                        engine::Transform* parent = nullptr);

    // Makes the visible body and wheels: the generated low-poly look (CarVisual::BuildLook) unless
    // replaced on the current engine, e.g. by PlainCarLook::Build; null restores the default.
    using LookBuilder = std::function<CarLook(engine::GameObject& car, const CarPreset& preset)>;
    static void SetLookBuilder(LookBuilder builder);

    // Height of a wheel collider's top of travel above the ground for a wheel of `radius` that
    // rests at `targetPosition` of `travel`.
    static float WheelMountHeight(float radius, float travel, float targetPosition);
};
