#pragma once
// The scene's keeper of the race route: it owns the route every progress tracker measures along,
// the race's lap count, and the ranking of the cars by progress (furthest first), sorted every
// frame.
#include <vector>

#include "car/WaypointCircuit.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PositioningCar;

class PositioningSystem : public engine::Component {
    ENGINE_COMPONENT(PositioningSystem)
public:
    engine::Ref<WaypointCircuit> m_PositioningPath;
    engine::Ref<WaypointCircuit> m_AiPath;  // for automatic drivers; not read in this game

    static inline engine::Ref<PositioningSystem> Instance;
    static inline int LapsCount = 1;
    static inline std::vector<engine::Ref<PositioningCar>> OrderedCars;

    static WaypointCircuit* PositioningPath();
    // Index of the car's tracker in OrderedCars (0 = furthest ahead), or -1.
    static int GetCarPos(const PositioningCar* car);
    static int GetCarPos(const engine::GameObject& car);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
