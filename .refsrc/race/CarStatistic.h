#pragma once
// What every race car's statistics share: race and lap times and the car's route progress. A plain
// object owned by the race controller, which drives FixedUpdate once per physics step. Created, it
// hooks the car's contacts, the route's lap and finish lists and the race's start list; destroyed,
// it unhooks them.
#include "engine/core/Ref.h"

namespace engine {
struct Collision;
}
class CarController;
class PositioningCar;
class StatisticsRace;

class CarStatistic {
public:
    float BestLapTime = 0.0f;  // seconds
    float CurretLapTime = 0.0f;
    float RaceTime = 0.0f;
    engine::Ref<::CarController> Car;
    engine::Ref<::PositioningCar> PositioningCar;  // null when the car has no route tracker
    float StartRaceTime = 0.0f;                    // engine fixed time
    float StartCurrentLapTime = 0.0f;

    CarStatistic(::CarController& car, StatisticsRace& race);
    virtual ~CarStatistic();
    CarStatistic(const CarStatistic&) = delete;
    CarStatistic& operator=(const CarStatistic&) = delete;

    bool IsWrongDirection() const;
    int CurrentLap() const;  // never below 0
    int LapsCount() const;
    // The car crossed the finish or the race ended for it. Without a tracker, the forced finish
    // alone.
    bool IsFinished() const;
    bool RaceIsStarted() const;

    virtual void CollisionCar(::CarController& car, const engine::Collision& contact);
    // Once per physics step: race and lap times while the race runs and the car has not finished.
    virtual void FixedUpdate();
    virtual void OnStartRace();
    virtual void OnFinishRace();

    void OnFinishLap(int lap);

protected:
    StatisticsRace& Race() const { return *race_; }
    void MarkFinished();

private:
    StatisticsRace* race_;
    bool finished_ = false;  // for a car without a tracker
};
