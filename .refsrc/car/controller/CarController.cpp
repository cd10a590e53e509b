/*
 * Adds road placement, the hand-over of control and quality-driven skid trails to the framework
 * car. It listens for quality changes only while enabled. A reset turns the last correct progress
 * distance into a lane pose, and leaves the placing to the framework when no lane point is found.
 */
#include "car/controller/CarController.h"

#include "car/autopilot/Autopilot.h"
#include "car/handling/CarEffects.h"
#include "car/handling/IHandbrakeDriver.h"
#include "car/handling/RouteProgress.h"
#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "engine/core/Engine.h"

namespace Orrindale::Kestova::Controller {

void CarController::OnEnable() {
    GameOptions::OnQualityChanged().AddListener(this, &CarController::OnQualityChanged);
}

void CarController::OnDisable() {
    GameOptions::OnQualityChanged().RemoveListener(this, &CarController::OnQualityChanged);
}

void CarController::OnQualityChanged() {
    CarEffects* effects = CarEffects::Current();
    if (!effects) return;
    const bool trails = effects->Trails();
    for (Wheel& wheel : Wheels) wheel.ToggleTrail(trails, effects);
}

WaypointCircuit* CarController::FindTrack() {
    // A road once found is kept, while a failed search is repeated on the next call.
    if (!track)
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            track = engine->FindObjectOfType<WaypointCircuit>();
    return track.get();
}

void CarController::ResetPosition() {
    ResetEngine();
    RouteProgress* progress = PositioningCar();
    // Without a progress component the car goes to distance 0 of the route.
    const float distance = progress ? progress->LastCorrectDistance() : 0.0f;
    WaypointCircuit* road = FindTrack();
    if (road && road->GetLanePoint(distance, 1, false, trackPosition)) {
        PlaceAt(trackPosition.position, trackPosition.direction);
        return;
    }
    ::CarController::ResetPosition();
}

void CarController::EnableUserControls() {
    // The driver is fetched by its interface, so the cast is needed to reach SetEnabled; it gives
    // null when there is no such driver.
    if (auto* holder = dynamic_cast<engine::Component*>(gameObject().GetComponent<IHandbrakeDriver>()))
        holder->SetEnabled(false);
    // A car driving itself gets its autopilot back, which keeps the player's input off.
    if (auto* pilot = gameObject().GetComponent<Autopilot>()) {
        pilot->SetEnabled(true);
        return;
    }
    if (UserControl* input = gameObject().GetComponent<UserControl>()) input->SetEnabled(true);
}

}  // namespace Orrindale::Kestova::Controller
