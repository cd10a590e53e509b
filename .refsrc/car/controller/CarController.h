#pragma once
// The game's drivable car: the framework car placed back on the road by its lanes, handed to the
// player by EnableUserControls, and switching its skid trails with the graphics quality.
#include "car/WaypointCircuit.h"
#include "car/handling/CarController.h"

namespace Orrindale::Kestova::Controller {

class CarController : public ::CarController {
    ENGINE_COMPONENT(CarController)
public:
    // The road; found in the scene when not set. Any route with lanes serves.
    engine::Ref<WaypointCircuit> track;
    WaypointCircuit::RoutePoint trackPosition;

    void OnEnable() override;
    void OnDisable() override;

    // On lane 1 of the forward direction at the last correct progress distance, 0.5 m up, facing
    // along the lane. Without a road with lanes the framework's reset applies.
    void ResetPosition() override;
    // Releases the handbrake driver that held the car and switches the player's input on (or the
    // autopilot, where one drives the car).
    void EnableUserControls() override;

    void OnQualityChanged();

private:
    WaypointCircuit* FindTrack();
};

}  // namespace Orrindale::Kestova::Controller
