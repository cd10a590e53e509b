#pragma once
// The scene's keeper of the race route: it owns the route every progress tracker measures along,
// the race's lap count, and the ranking of the cars by progress (furthest first), sorted every
// frame. It is the engine's PositioningSystem service while it is alive (one per race scene), and
// gives a route tracker to a car that asks for one and has none (RouteProgressFactory).
#include <vector>

#include "car/WaypointCircuit.h"
#include "car/handling/RouteProgress.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PositioningCar;

class PositioningSystem : public engine::Component, public RouteProgressFactory {
    ENGINE_COMPONENT(PositioningSystem)
public:
    engine::Ref<WaypointCircuit> m_PositioningPath;
    engine::Ref<WaypointCircuit> m_AiPath;  // for automatic drivers; not read in this game

    // The scene's positioning system, or null.
    static PositioningSystem* Instance();
    // Laps of the race, taken from the race when the system was created (1 without one).
    static int LapsCount();
    // The trackers of the race's cars, furthest ahead first (empty without a system).
    static const std::vector<engine::Ref<PositioningCar>>& OrderedCars();
    // This system's ranking (OrderedCars); the race controller hands over cars that join late.
    std::vector<engine::Ref<PositioningCar>> orderedCars;

    static WaypointCircuit* PositioningPath();
    // Index of the car's tracker in OrderedCars (0 = furthest ahead), or -1.
    static int GetCarPos(const PositioningCar* car);
    static int GetCarPos(const engine::GameObject& car);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    RouteProgress* AddRouteProgress(engine::GameObject& car) override;

private:
    int lapsCount_ = 1;
};
