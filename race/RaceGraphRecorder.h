#pragma once
// Records the player's race for the results' race graph: once per physics step after the race
// controller's, while the race runs, a speed sample each time the car has come another 10 m along
// the route; each banked drift with points (a scored contact banks 0 points too: left out); each
// scored contact and close overtake as a mark.
#include "engine/core/Component.h"
#include "race/RaceGraph.h"

class CarStatisticsDriftRegime;
struct CarCollision;

class RaceGraphRecorder : public engine::Component {
    ENGINE_COMPONENT(RaceGraphRecorder)
public:
    RaceGraph Graph;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Drift(int points);
    void Crash(const CarCollision& collision);
    void Overtake();
    void Hook(bool on);

    CarStatisticsDriftRegime* stats_ = nullptr;
    float nextSample_ = 0.0f;
};
