#pragma once
// Follows its car along the race route. The progress point chases the car in half-steps of the
// remaining gap: a car driving forwards keeps pushing it ahead, one going backwards drags it back
// and is flagged as driving the wrong way until it passes its point again. The tracker remembers
// the furthest correct distance (where a crashed car is put back) and raises the lap and finish
// callbacks, the finish once only.
#include "car/WaypointCircuit.h"
#include "car/handling/RouteProgress.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

class PositioningCar : public engine::Component, public RouteProgress {
    ENGINE_COMPONENT(PositioningCar)
public:
    // Beyond this many metres further from its point than when the point was set, a car that is
    // still behind its point is going the wrong way.
    static constexpr float kWrongDirectionSlack = 10.0f;

    engine::CallbackList<> OnStartAction;         // not raised here
    engine::CallbackList<int> OnFinishLapAction;  // with the lap number
    engine::CallbackList<> OnFinishRaceAction;
    bool IsFinished = false;
    int CurrentLap = 1;
    float BestLapTime = 0.0f;  // not written here
    float TotalTime = 0.0f;    // not written here
    bool IsWrongDirection = false;
    WaypointCircuit::RoutePoint ProgressPoint;
    float ProgressDistance = 0.0f;               // over all laps
    float LastCorrectProgressDistance = 0.0f;    // never decreases
    engine::Ref<::CarController> CarController;  // found when created
    float DistanceToProgressPoint = 0.0f;        // from the car, when the point last moved

    bool LastPointIsCorrect() const { return ProgressDistance >= LastCorrectProgressDistance; }
    WaypointCircuit::RoutePoint LastCorrectPosition() const;
    float LapLength() const;
    float RaceProgress() const;
    WaypointCircuit* Circuit() const;
    void ForceFinish() { IsFinished = true; }

    // What the car reads to be put back on the road.
    float LastCorrectDistance() const override { return LastCorrectProgressDistance; }
    float CurrentDistance() const override { return ProgressDistance; }
    WaypointCircuit::RoutePoint LastCorrectPoint() const override { return LastCorrectPosition(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CrossFinishLine();
};
