#include "race/PositioningSystem.h"

#include <algorithm>

#include "car/handling/CarController.h"
#include "core/RaceHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "race/PositioningCar.h"

WaypointCircuit* PositioningSystem::PositioningPath() {
    return Instance ? Instance->m_PositioningPath.get() : nullptr;
}

int PositioningSystem::GetCarPos(const PositioningCar* car) {
    for (std::size_t i = 0; i < OrderedCars.size(); ++i)
        if (car != nullptr && OrderedCars[i].get() == car) return static_cast<int>(i);
    return -1;
}

int PositioningSystem::GetCarPos(const engine::GameObject& car) {
    return GetCarPos(car.GetComponent<PositioningCar>());
}

void PositioningSystem::Awake() {
    Instance = this;
    LapsCount = Orrindale::RaceHooks::LapsCount;
    // A car that asks for its tracker and has none gets one measuring along this route.
    CarController::SetRouteProgressFactory(
        [](engine::GameObject& car) -> RouteProgress* { return &car.AddComponent<PositioningCar>(); });
}

void PositioningSystem::Start() {
    // Every car of the race, in the order the race set them up.
    OrderedCars.clear();
    for (PositioningCar* car : engine::Engine::Current().FindObjectsOfType<PositioningCar>())
        OrderedCars.emplace_back(car);
}

void PositioningSystem::Update() {
    std::erase_if(OrderedCars, [](const engine::Ref<PositioningCar>& car) { return !car; });
    // Ties keep their order (the ranking never calls two cars level).
    std::stable_sort(OrderedCars.begin(), OrderedCars.end(),
                     [](const engine::Ref<PositioningCar>& a, const engine::Ref<PositioningCar>& b) {
                         return a->ProgressDistance > b->ProgressDistance;
                     });
}

void PositioningSystem::OnDestroy() {
    if (Instance.get() == this) {
        Instance = nullptr;
        OrderedCars.clear();
        CarController::SetRouteProgressFactory(nullptr);
    }
}
