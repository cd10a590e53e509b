/*
 * Ranks the cars' route trackers and hands out the route and the lap count. Awake provides the
 * object as two services, one behind the static accessors and one for making trackers. Start
 * collects the trackers that exist by then, and Update drops the dead ones and sorts the rest.
 * Without a system the accessors fall back to one lap, no route and an empty ranking.
 */
#include "race/PositioningSystem.h"

#include <algorithm>

#include "car/RaceLink.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "race/PositioningCar.h"

PositioningSystem* PositioningSystem::Instance() {
    return engine::FindService<PositioningSystem>();
}

int PositioningSystem::LapsCount() {
    const PositioningSystem* system = Instance();
    return system ? system->lapsCount_ : 1;
}

const std::vector<engine::Ref<PositioningCar>>& PositioningSystem::OrderedCars() {
    // Static, so that the reference returned without a system stays valid.
    static const std::vector<engine::Ref<PositioningCar>> none;
    const PositioningSystem* system = Instance();
    return system ? system->orderedCars : none;
}

WaypointCircuit* PositioningSystem::PositioningPath() {
    const PositioningSystem* system = Instance();
    return system ? system->m_PositioningPath.get() : nullptr;
}

int PositioningSystem::GetCarPos(const PositioningCar* car) {
    const auto& ordered = OrderedCars();
    // The null test keeps a null car from matching a ref whose tracker is gone; it gets -1
    // instead.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (car != nullptr && ordered[i].get() == car) return static_cast<int>(i);
    return -1;
}

int PositioningSystem::GetCarPos(const engine::GameObject& car) {
    return GetCarPos(car.GetComponent<PositioningCar>());
}

void PositioningSystem::Awake() {
    lapsCount_ = RaceLink::CurrentOrDefault().LapsCount();
    engine::Services& services = engine::Engine::Current().Services();
    services.Provide<PositioningSystem>(*this, this);
    services.Provide<RouteProgressFactory>(*this, this);
}

// The tracker is a component of the car, so the caller does not own it. One made after Start is
// not ranked until it is added to orderedCars.
RouteProgress* PositioningSystem::AddRouteProgress(engine::GameObject& car) {
    return &car.AddComponent<PositioningCar>();
}

void PositioningSystem::Start() {
    // Every car of the race, in the order the race set them up.
    orderedCars.clear();
    for (PositioningCar* car : engine::Engine::Current().FindObjectsOfType<PositioningCar>())
        orderedCars.emplace_back(car);
}

void PositioningSystem::Update() {
    // Has to precede the sort, whose comparison dereferences both refs.
    std::erase_if(orderedCars, [](const engine::Ref<PositioningCar>& car) { return !car; });
    // Ties keep their order (the ranking never calls two cars level).
    std::stable_sort(orderedCars.begin(), orderedCars.end(),
                     [](const engine::Ref<PositioningCar>& a, const engine::Ref<PositioningCar>& b) {
                         return a->ProgressDistance > b->ProgressDistance;
                     });
}

void PositioningSystem::OnDestroy() {
    engine::Services& services = engine::Engine::Current().Services();
    services.Withdraw<PositioningSystem>(*this);
    services.Withdraw<RouteProgressFactory>(*this);
    orderedCars.clear();
}
