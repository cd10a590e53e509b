#pragma once
// The route base of the car framework: a path with a length and, at every distance along it, a
// position and a direction. Progress trackers measure race progress along it; the road's Track is
// the route of this game. The framework's own waypoint list is not used, so the base answers
// with its object's position and forward direction.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class WaypointCircuit : public engine::Component {
    ENGINE_COMPONENT(WaypointCircuit)
public:
    struct RoutePoint {
        engine::Vector3 position{0.0f};
        engine::Vector3 direction{0.0f};  // unit length, or zero where the route has no direction
    };

    ~WaypointCircuit() override = default;

    // Metres; set by the subclass.
    float Length = 0.0f;

    virtual RoutePoint GetRoutePoint(float distance);
    virtual engine::Vector3 GetRoutePosition(float distance);
    // The point on traffic lane `lane` (1 or 2) of a direction at a lane distance, for routes that
    // have lanes (the road). False, with `point` untouched, on a route without them.
    virtual bool GetLanePoint(float laneDistance, std::uint8_t lane, bool opposite, RoutePoint& point);
};
