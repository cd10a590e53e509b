/*
 * Shows a smoke object on the car's first contact and hides it again on enabling, subscribing to
 * the controller's collision event only while enabled.
 */
#include "road/weather/TrafficEngineSmoke.h"

#include "car/handling/CarController.h"
#include "engine/core/GameObject.h"

namespace Orrindale::Kestova {

void TrafficEngineSmoke::CheckDependencies() {
    IsAssigned(Smoke, "Smoke");
    IsAssigned(Controller, "Controller");
}

void TrafficEngineSmoke::OnEnable() {
    // Clears smoke left from the previous use before any new contact can be heard.
    Hide();
    if (Controller) Controller->CollisionAction.AddListener(this, &TrafficEngineSmoke::OnCollision);
}

void TrafficEngineSmoke::OnDisable() {
    if (Controller) Controller->CollisionAction.RemoveListener(this, &TrafficEngineSmoke::OnCollision);
}

void TrafficEngineSmoke::Hide() {
    if (Smoke) Smoke->SetActive(false);
}

bool TrafficEngineSmoke::Smoking() const {
    return Smoke && Smoke->activeSelf();
}

void TrafficEngineSmoke::OnCollision(CarController&, const engine::Collision&) {
    // Repeated contacts change nothing, since the object is already active.
    if (Smoke) Smoke->SetActive(true);
}

}  // namespace Orrindale::Kestova
