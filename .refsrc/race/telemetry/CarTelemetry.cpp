/*
 * Samples the car into a flat row at each physics step and hands it to the log. Sample fills the
 * row in layers: time and position, then the car's own values, then route progress, then the
 * race's scoring. A layer whose source is absent keeps its defaults, and hasProgress and hasRace
 * tell the log which of the last two are real.
 */
#include "race/telemetry/CarTelemetry.h"

#include "car/TrafficStatistics.h"
#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "race/PositioningCar.h"
#include "race/controller/GameController.h"

void CarTelemetry::Awake() {
    // A car assigned beforehand is kept.
    if (!Car) Car = gameObject().GetComponent<CarController>();
}

TelemetryLog::Row CarTelemetry::Sample() const {
    TelemetryLog::Row row;
    row.t = engine::Time::fixedTime();
    row.position = transform().position();
    if (!Car) return row;
    const CarController& car = *Car;
    row.speedKmh = car.SpeedInHour();
    row.velocityAngle = car.VelocityAngle;
    row.gear = car.CurrentGear;
    row.rpm = car.EngineRPM;
    row.steer = car.CurrentSteerAngle;
    row.throttle = car.CurrentAcceleration;
    row.brake = car.CurrentBrake;
    row.handbrake = car.CurrentHandbrake;
    row.maxSlip = car.CurrentMaxSlip;
    // Front left and front right: what the wheels are really turned to, help included.
    int front = 0;
    // Sums the wheels that have a collider and divides by their number: 12 and 14 degrees give 13,
    // and a single wheel at 12 gives 12. With none the angle stays 0, and the division is skipped.
    for (int i = 0; i < 2; ++i) {
        if (!car.Wheels[i].WheelCollider) continue;
        row.wheelAngle += car.Wheels[i].WheelCollider->steerAngle;
        ++front;
    }
    if (front > 0) row.wheelAngle /= static_cast<float>(front);
    if (const PositioningCar* progress = gameObject().GetComponent<PositioningCar>()) {
        row.hasProgress = true;
        row.progress = progress->RaceProgress();
        row.progressDistance = progress->ProgressDistance;
        row.wrongDirection = progress->IsWrongDirection;
    }
    const auto* race = Orrindale::Kestova::Controller::GameController::Current();
    const CarStatisticsDriftRegime* stats = race != nullptr ? race->PlayerCarStatistics : nullptr;
    // The race's statistics count only when they follow this very car; any other car gets no race
    // values.
    if (stats != nullptr && stats->Car.get() == &car) {
        row.hasRace = true;
        // The order sets the priority: a started race with a revive pending gives 2, and an ended
        // one gives 3 whatever else is set.
        row.raceState = race->m_GameIsEnded ? 3 : race->Revive.IsPending ? 2 : race->m_RaceIsStarted ? 1 : 0;
        row.inDrift = stats->InDrift;
        row.driftTimer = stats->Timer;
        row.currentScore = stats->CurrentScore;
        row.currentMultiplier = stats->CurrentMultiplier;
        row.multiplierScore = stats->CurrentMultiplierScore;
        row.totalScore = stats->TotalScore;
        row.bestScore = stats->BestScore;
        row.maxMultiplier = stats->MaxMultiplier;
        row.closeOvertakes = stats->CloseOvertakes;
        row.collisions = stats->Collisions;
        row.durability = car.CurrentDurability;
        if (const auto* traffic = engine::FindService<TrafficStatistics>())
            row.trafficAlive = traffic->TrafficAlive();
        row.statSpeed = car.CurrentSpeed;
        row.statAngle = stats->AbsCarVelocityAngle();
        row.makingProgress = stats->NeedCalcelateDriftPoint();
    }
    return row;
}

void CarTelemetry::FixedUpdate() {
    // Without a log no sample is taken.
    if (Log) Log->Write(Sample());
}
