#include "race/PositioningCar.h"

#include <algorithm>
#include <cmath>

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "engine/core/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "race/PositioningSystem.h"

WaypointCircuit* PositioningCar::Circuit() const {
    return PositioningSystem::PositioningPath();
}

WaypointCircuit::RoutePoint PositioningCar::LastCorrectPosition() const {
    WaypointCircuit* circuit = Circuit();
    return circuit ? circuit->GetRoutePoint(LastCorrectProgressDistance) : WaypointCircuit::RoutePoint{};
}

float PositioningCar::LapLength() const {
    const WaypointCircuit* circuit = Circuit();
    return circuit ? circuit->Length : 0.0f;
}

float PositioningCar::RaceProgress() const {
    const float total = LapLength() * static_cast<float>(PositioningSystem::LapsCount());
    if (total <= 0.0f) return 0.0f;
    return std::clamp(ProgressDistance / total, 0.0f, 1.0f);
}

void PositioningCar::Awake() {
    CarController = gameObject().GetComponent<::CarController>();
    IsWrongDirection = false;
    CurrentLap = 1;
}

void PositioningCar::Start() {
    if (WaypointCircuit* circuit = Circuit()) ProgressPoint = circuit->GetRoutePoint(0.0f);
}

void PositioningCar::Update() {
    if (RaceLink::Paused()) return;
    WaypointCircuit* circuit = Circuit();
    if (circuit == nullptr) return;

    const engine::Vector3 car = transform().position();
    const engine::Vector3 delta = ProgressPoint.position - car;
    // Within the last 10 cm of the route its direction looks on past the end, to the start: on a
    // road that ends there it points back down the road, and a car past the finish would read as
    // behind its point (and then as reversing) until it happened to cross in one step. There the
    // way from a little before is the way on.
    engine::Vector3 direction = ProgressPoint.direction;
    if (circuit->Length > 0.2f) {
        const float intoLap =
            ProgressDistance - circuit->Length * std::floor(ProgressDistance / circuit->Length);
        if (intoLap > circuit->Length - 0.1f)
            direction = circuit->GetRoutePoint(ProgressDistance - 0.1f).direction;
    }
    const float ahead = glm::dot(delta, direction);
    const float gap = glm::length(delta);
    if (ahead < 0.0f) {
        // The car has passed its point: push the point half the gap on. Once the car has finished,
        // the route wraps back to its start under a car parked past the line, so every frame it
        // would pass its point again; the distance stops at the race's length instead of growing.
        ProgressDistance += gap * 0.5f;
        if (IsFinished)
            ProgressDistance =
                std::min(ProgressDistance,
                         circuit->Length * static_cast<float>(std::max(1, PositioningSystem::LapsCount())));
        ProgressPoint = circuit->GetRoutePoint(ProgressDistance);
        DistanceToProgressPoint = glm::distance(car, ProgressPoint.position);
        if (ProgressDistance > LastCorrectProgressDistance) LastCorrectProgressDistance = ProgressDistance;
        IsWrongDirection = false;
        if (ProgressDistance > circuit->Length * static_cast<float>(CurrentLap)) CrossFinishLine();
    } else if (ProgressDistance > 0.0f && ahead > 0.0f &&
               gap > DistanceToProgressPoint + kWrongDirectionSlack) {
        // Still behind its point but well further from it than before: going backwards.
        ProgressDistance -= gap * 0.5f;
        ProgressPoint = circuit->GetRoutePoint(ProgressDistance);
        IsWrongDirection = true;
        DistanceToProgressPoint = glm::distance(car, ProgressPoint.position);
    }
}

void PositioningCar::CrossFinishLine() {
    if (IsFinished) return;
    OnFinishLapAction.Invoke(CurrentLap);
    const int laps = PositioningSystem::LapsCount();
    if (CurrentLap + 1 > laps) {
        IsFinished = true;
        OnFinishRaceAction.Invoke();
        // The car's own finish list is where its input component listens.
        if (CarController) CarController->RaiseRouteFinished();
        if (RaceLink::IsPlayer(gameObject())) RaceLink::CurrentOrDefault().EndRace();
    } else {
        CurrentLap += 1;
    }
    CurrentLap = std::clamp(CurrentLap, 1, std::max(1, laps));
    engine::Analytics::CustomEvent("LevelComplete", {{"LevelName", engine::SceneManager::activeSceneName()}});
}
