/*
 * Fills Graph by two routes: FixedUpdate polls the player's distance and speed, while three
 * listeners on the statistics object append drifts and marks at the distance where they are
 * raised. Both rest on stats_, which Start takes once and OnDestroy uses to unhook. With no
 * statistics at Start the graph gets no entries.
 */
#include "race/RaceGraphRecorder.h"

#include <cmath>

#include "car/WaypointCircuit.h"
#include "car/handling/CarController.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftController.h"
#include "race/GameController.h"
#include "race/PositioningSystem.h"

void RaceGraphRecorder::Start() {
    SetExecutionOrder(GameController::kExecutionOrder + 1);
    stats_ = DriftController::PlayerStatistics();
    if (const WaypointCircuit* route = PositioningSystem::PositioningPath()) Graph.Length = route->Length;
    Hook(true);
}

void RaceGraphRecorder::OnDestroy() {
    Hook(false);
}

void RaceGraphRecorder::Hook(bool on) {
    // stats_ is a raw pointer, so it is used only while DriftController still reports the same
    // object. After a change of object the removal is skipped rather than made through the old
    // pointer.
    if (stats_ == nullptr || DriftController::PlayerStatistics() != stats_) return;
    if (on) {
        stats_->SingleDriftScored.AddListener(this, &RaceGraphRecorder::Drift);
        stats_->DriftCanceled.AddListener(this, &RaceGraphRecorder::Crash);
        stats_->CloseOvertakesChanged.AddListener(this, &RaceGraphRecorder::Overtake);
    } else {
        stats_->SingleDriftScored.RemoveListener(this, &RaceGraphRecorder::Drift);
        stats_->DriftCanceled.RemoveListener(this, &RaceGraphRecorder::Crash);
        stats_->CloseOvertakesChanged.RemoveListener(this, &RaceGraphRecorder::Overtake);
    }
}

void RaceGraphRecorder::FixedUpdate() {
    if (stats_ == nullptr || !GameController::RaceIsStarted() || GameController::RaceIsEnded()) return;
    const float distance = stats_->Distance();
    // An infinite distance would keep the loop below from ending. A jump from 9 m to 34 m gives
    // one sample at 34 and moves nextSample_ from 10 to 40.
    if (!std::isfinite(distance) || distance < nextSample_) return;
    const float speed = stats_->Car ? stats_->Car->SpeedInHour() : 0.0f;
    Graph.Samples.push_back({distance, speed < 0.0f ? -speed : speed});
    while (nextSample_ <= distance) nextSample_ += RaceGraph::kSampleSpacing;
}

void RaceGraphRecorder::Drift(int points) {
    if (points <= 0 || stats_ == nullptr) return;
    Graph.Drifts.push_back({stats_->Distance(), points, stats_->CurrentMultiplier});
}

void RaceGraphRecorder::Crash(const CarCollision& /*collision*/) {
    if (stats_ != nullptr) Graph.Marks.push_back({stats_->Distance(), RaceGraph::MarkKind::Crash});
}

void RaceGraphRecorder::Overtake() {
    if (stats_ != nullptr) Graph.Marks.push_back({stats_->Distance(), RaceGraph::MarkKind::CloseOvertake});
}
