#pragma once
// The part of a car's route-progress tracker that the car itself reads: how far along the route
// it last drove correctly, to put it back on the road after a crash. The tracker component of the
// race implements it next to engine::Component, so the car finds it with GetComponent.
#include "car/WaypointCircuit.h"

class RouteProgress {
public:
    virtual ~RouteProgress() = default;
    // The largest progress distance reached along the route.
    virtual float LastCorrectDistance() const = 0;
    // The route point at that distance.
    virtual WaypointCircuit::RoutePoint LastCorrectPoint() const = 0;
    // How far along the route the car is now (the traffic's borders move with it); a tracker that
    // keeps only its best reads that.
    virtual float CurrentDistance() const { return LastCorrectDistance(); }
};

namespace engine {
class GameObject;
}

// Gives a car that asks for its tracker and has none a tracker on the race route. The scene's
// positioning system provides it as a service while it is alive; without one such a car has no
// progress.
class RouteProgressFactory {
public:
    virtual ~RouteProgressFactory() = default;
    virtual RouteProgress* AddRouteProgress(engine::GameObject& car) = 0;
};
