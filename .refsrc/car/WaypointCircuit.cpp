/*
 * Answers route questions for a path without a shape: the distance is ignored and the object's own
 * transform is used.
 */
#include "car/WaypointCircuit.h"

#include "engine/core/Transform.h"

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
    return {GetRoutePosition(distance), transform().forward()};
}

engine::Vector3 WaypointCircuit::GetRoutePosition(float) {
    return transform().position();
}

bool WaypointCircuit::GetLanePoint(float, std::uint8_t, bool, RoutePoint&) {
    return false;
}
