#pragma once
// The authored look and sound of the car effects: the race scene's effects controller with its
// smoke, sparks, skid-trail and collision-sound templates, and the sound and body roll of a car.
#include "engine/core/GameObject.h"

namespace Orrindale::Kestova::Effects {
class FXController;
}

namespace kestova::scenes {

class CarEffectsBuilder {
public:
    static constexpr const char* kFxObject = "FX";
    static constexpr const char* kQualityAsset = "Configs/Quality";

    // The effects controller in the active scene, awake and announced to the cars.
    static Orrindale::Kestova::Effects::FXController& BuildFXController();

    // Engine, slip and backfire sources and the sound component on a car (its CarController on
    // the same object); the body roll when `body` is given.
    static void AddCarEffects(engine::GameObject& car, engine::GameObject* body);

    // The engine smoke of a race car, from under the bonnet at `nose` (car space): light, medium and
    // heavy smoke on an inactive child that the race controller switches on when it places the car.
    static void AddEngineSmokes(engine::GameObject& car, const engine::Vector3& nose);
};

}  // namespace kestova::scenes
