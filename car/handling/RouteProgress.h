#pragma once
// The part of a car's route-progress tracker that the car itself reads: how far along the route
// it last drove correctly, to put it back on the road after a crash. The tracker component of the
// race implements it next to engine::Component, so the car finds it with GetComponent.
#include "car/WaypointCircuit.h"

class RouteProgress {
public:
    virtual ~RouteProgress() = default;
    virtual float LastCorrectProgressDistance() const = 0;
    // The route point at LastCorrectProgressDistance.
    virtual WaypointCircuit::RoutePoint LastCorrectPosition() = 0;
};
