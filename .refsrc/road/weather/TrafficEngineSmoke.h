#pragma once
// Smoke from the engine of a traffic car that has crashed: while enabled it listens to its car's
// contacts, and any contact shows the Smoke object, until the pool takes the car back. A car
// handed out again (enabled anew, or told by the pool) starts without smoke.
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

class CarController;

namespace engine {
class GameObject;
struct Collision;
}  // namespace engine

namespace Orrindale::Kestova {

class TrafficEngineSmoke : public Orrindale::BaseBehaviour {
    ENGINE_COMPONENT(TrafficEngineSmoke)
public:
    void CheckDependencies() override;
    engine::Ref<engine::GameObject> Smoke;
    engine::Ref<CarController> Controller;

    // Hides the smoke: the pool calls it when it hands the car out again.
    void Hide();
    bool Smoking() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCollision(CarController& car, const engine::Collision& collision);
};

}  // namespace Orrindale::Kestova
