/*
 * Keeps a car's lap and race times by listening to the car, its route tracker and the race.
 * OnStartRace stamps both start times, FixedUpdate derives the running times from them, and
 * OnFinishLap updates the best lap and restarts the lap clock. The race is held as a plain pointer
 * and must outlive this object, because the destructor uses it to unhook.
 */
#include "race/CarStatistic.h"

#include <algorithm>

#include "car/handling/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "race/StatisticsRace.h"

CarStatistic::CarStatistic(::CarController& car, StatisticsRace& race) : race_(&race) {
    Car = &car;
    PositioningCar = car.gameObject().GetComponent<::PositioningCar>();
    car.CollisionAction.AddListener(this, &CarStatistic::CollisionCar);
    if (PositioningCar) {
        PositioningCar->OnFinishLapAction.AddListener(this, &CarStatistic::OnFinishLap);
        PositioningCar->OnFinishRaceAction.AddListener(this, &CarStatistic::OnFinishRace);
    }
    race.OnStartRaceAction().AddListener(this, &CarStatistic::OnStartRace);
}

CarStatistic::~CarStatistic() {
    if (Car) Car->CollisionAction.RemoveListener(this, &CarStatistic::CollisionCar);
    if (PositioningCar) {
        PositioningCar->OnFinishLapAction.RemoveListener(this, &CarStatistic::OnFinishLap);
        PositioningCar->OnFinishRaceAction.RemoveListener(this, &CarStatistic::OnFinishRace);
    }
    race_->OnStartRaceAction().RemoveListener(this, &CarStatistic::OnStartRace);
}

bool CarStatistic::IsWrongDirection() const {
    return PositioningCar && PositioningCar->IsWrongDirection;
}

int CarStatistic::CurrentLap() const {
    return PositioningCar ? std::max(0, PositioningCar->CurrentLap) : 0;
}

int CarStatistic::LapsCount() const {
    return PositioningSystem::LapsCount();
}

bool CarStatistic::IsFinished() const {
    return PositioningCar ? PositioningCar->IsFinished : finished_;
}

bool CarStatistic::RaceIsStarted() const {
    return race_->RaceIsStarted();
}

void CarStatistic::MarkFinished() {
    // The flag answers IsFinished only for a car without a tracker. With one, the tracker's state
    // counts, so it has to be told too.
    finished_ = true;
    if (PositioningCar) PositioningCar->ForceFinish();
}

// Does nothing here, but the listener is bound to a virtual method, so a subclass override
// receives the contacts.
void CarStatistic::CollisionCar(::CarController&, const engine::Collision&) {}

void CarStatistic::FixedUpdate() {
    // After the finish both times stay at the values of the last step that ran.
    if (!RaceIsStarted() || IsFinished()) return;
    const float now = engine::Time::fixedTime();
    CurretLapTime = now - StartCurrentLapTime;
    RaceTime = now - StartRaceTime;
}

void CarStatistic::OnStartRace() {
    StartRaceTime = StartCurrentLapTime = engine::Time::fixedTime();
}

void CarStatistic::OnFinishRace() {}

void CarStatistic::OnFinishLap(int lap) {
    // Lap 0 changes neither the best time nor the lap clock.
    if (lap == 0) return;
    // A best time near 0 means none is set yet. A first lap of 62.4 is taken at once, then 60.1
    // replaces it and 61.0 does not.
    if (CurretLapTime < BestLapTime || engine::Mathf::Approximately(BestLapTime, 0.0f))
        BestLapTime = CurretLapTime;
    StartCurrentLapTime = engine::Time::fixedTime();
}
