// Drift scoring on a scripted car: the car's slide angle, speed and route progress are set by hand
// before each physics step of its statistics, so every rule can be stepped through exactly.
// Unless a case says otherwise: a 0.02 s step, WaitDriftTime 1 s, angles 10–90°, at least 20 km/h,
// 100 points per metre, multiplier up to 5, WaitEndDriftTime 1 s. A 45° slide at 20 m/s earns
// (45/90) × (20 × 0.02) × 100 = 20 points per step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "car/handling/CarController.h"
#include "core/RemoteConfigRegistry.h"
#include "core/balance/B.h"
#include "core/balance/C.h"
#include "core/balance/DriftDifficultySettings.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/GameSettings.h"
#include "core/balance/MultiplierSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "race/CarCollision.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DriftConfig.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "race/StatisticsRace.h"

using engine::Vector3;

namespace {

// The race as the statistics see it, with its scoring inputs held here.
struct TestRace : StatisticsRace {
    bool started = true;
    bool ended = false;
    // The tests fire these lists by hand in place of a real race; the statistics subscribe to them
    // when constructed.
    engine::CallbackList<> start;
    engine::CallbackList<> end;
    GameBalance::DriftRegimeSettings regime;
    GameBalance::MultiplierSettings multipliers;
    GameBalance::DriftDifficultySettings difficulty;
    float carMultiplier = 1.0f;
    float trackMultiplier = 1.0f;

    bool RaceIsStarted() const override { return started; }
    bool RaceIsEnded() const override { return ended; }
    engine::CallbackList<>& OnStartRaceAction() override { return start; }
    engine::CallbackList<>& OnEndRaceAction() override { return end; }
    // The interface is const but hands out mutable settings, hence the cast. The statistics get a
    // pointer to the fields above, so a test can change a rule in the middle of a run and the next
    // step will use it.
    GameBalance::DriftRegimeSettings* DriftRegime() const override {
        return const_cast<GameBalance::DriftRegimeSettings*>(&regime);
    }
    GameBalance::MultiplierSettings* MultiplierSettings() const override {
        return const_cast<GameBalance::MultiplierSettings*>(&multipliers);
    }
    GameBalance::DriftDifficultySettings* DriftDifficultySettings() const override {
        return const_cast<GameBalance::DriftDifficultySettings*>(&difficulty);
    }
    float CarMultiplier() const override { return carMultiplier; }
    float TrackMultiplier() const override { return trackMultiplier; }
};

// A straight 100 m route along +z.
class StraightRoute : public WaypointCircuit {
    ENGINE_COMPONENT(StraightRoute)
public:
    // Distance along the route is simply z, which makes progress in metres equal to progress in
    // percent on a 100 m route.
    Vector3 GetRoutePosition(float distance) override { return {0.0f, 0.0f, distance}; }
    RoutePoint GetRoutePoint(float distance) override {
        return {GetRoutePosition(distance), {0.0f, 0.0f, 1.0f}};
    }
};

// How the car moves during a run of steps.
struct Slide {
    int steps;
    float angle;          // degrees, positive to the right
    float speed = 20.0f;  // metres per second
    // Either of these two flags takes a step out of the drift conditions, however good its angle
    // and speed are.
    bool wrongWay = false;
    bool behindBest = false;  // progress below the furthest distance reached, without the flag
};

// What happened, counted over a whole script.
struct Counts {
    int starts = 0;
    int ends = 0;
    int canceled = 0;
    std::vector<int> multipliers;  // MultiplierChanged values
    std::vector<int> scored;       // SingleDriftScored values
    int totalChanged = 0;
    int collisions = 0;  // OnCollision
};

class DriftScoring : public testing::Test {
protected:
    // The scene has to be loaded before the car and tracker pointers are used, because the
    // callback that builds the scene is what fills them. The scoring table must also be in place
    // before the statistics are first built.
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        engine.RegisterScene("DriftTest", [this](engine::Scene&) {
            engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
            auto& route = system.AddComponent<StraightRoute>();
            route.Length = 100.0f;
            // The positioning system gets the straight route as its path, which gives the tracked
            // car a known length to measure its progress against.
            system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
            engine::GameObject& object = engine::GameObject::Create("PlayerCar");
            car = &object.AddComponent<CarController>();
            tracker = &object.AddComponent<PositioningCar>();
        });
        engine.LoadScene("DriftTest");
        // The scripted car moves only by hand: its own physics and the tracker never run.
        car->SetEnabled(false);
        tracker->SetEnabled(false);
        // Progress and the furthest correct progress start equal, so the car doesn't count as
        // behind its best. Ten metres of 100 also gives a starting progress of 10 percent.
        tracker->ProgressDistance = tracker->LastCorrectProgressDistance = 10.0f;
        race.multipliers.RequiredScore = {2000.0f, 4000.0f, 7000.0f, 10000.0f};
        MakeStatistics();
    }

    void MakeStatistics() {
        // The old statistics must go before the new ones are built. Plain assignment would
        // construct the new object first, and for a moment both would be subscribed to the same
        // car, tracker and race.
        stats.reset();
        // The counters are cleared together with the object they describe, so each build starts
        // from zero. The listeners added below sit on the new object's own lists.
        counts = {};
        stats = std::make_unique<CarStatisticsDriftRegime>(*car, race);
        stats->OnDriftStart.AddListener("test", [this] { ++counts.starts; });
        stats->OnDriftEnd.AddListener("test", [this] { ++counts.ends; });
        stats->DriftCanceled.AddListener("test", [this](const CarCollision&) { ++counts.canceled; });
        stats->MultiplierChanged.AddListener("test", [this](int m) { counts.multipliers.push_back(m); });
        stats->SingleDriftScored.AddListener("test", [this](int p) { counts.scored.push_back(p); });
        stats->TotalScoreChanged.AddListener("test", [this] { ++counts.totalChanged; });
        stats->OnCollision.AddListener("test", [this] { ++counts.collisions; });
    }

    // Each pass sets the inputs of one physics step and then runs that step directly, so the
    // number of steps is exact and doesn't depend on frames. The car isn't moved: points come from
    // its speed and angle, not from a change of position.
    void Run(const Slide& slide) {
        for (int i = 0; i < slide.steps; ++i) {
            car->VelocityAngle = slide.angle;
            car->CurrentSpeed = slide.speed;
            tracker->IsWrongDirection = slide.wrongWay;
            // Progress is placed relative to the furthest correct distance: level with it, or one
            // metre short for a slide that is behind its best.
            tracker->ProgressDistance =
                tracker->LastCorrectProgressDistance - (slide.behindBest ? 1.0f : 0.0f);
            stats->FixedUpdate();
        }
    }
    void Run(const std::vector<Slide>& script) {
        for (const Slide& slide : script) Run(slide);
    }
    // Up to the step that starts a drift at 45° and 20 m/s.
    void StartDrift(float angle = 45.0f) { Run(Slide{52, angle}); }

    // A contact with an object of `tag`, nose first at `speed`.
    void Hit(const std::string& tag, float speed = 10.0f) {
        // Each call makes a fresh object, so a tag changed by an earlier contact can't affect this
        // one. Use HitObject to strike the same object twice.
        engine::GameObject& other = engine::GameObject::Create("Other");
        other.SetTag(tag);
        HitObject(other, speed);
    }
    void HitObject(engine::GameObject& other, float speed = 10.0f) {
        engine::Collision contact;
        contact.otherObject = &other;
        // Against a car facing +z, a velocity and a normal that both point along -z give a closing
        // speed equal to `speed` and a direction of -1, a head-on contact.
        contact.relativeVelocity = Vector3(0.0f, 0.0f, -speed);
        engine::ContactPoint point;
        point.normal = Vector3(0.0f, 0.0f, -1.0f);
        contact.contacts = {point};
        // Goes in through the same list that the statistics subscribe to, so the whole path from
        // contact to scoring is exercised without running physics.
        car->CollisionAction.Invoke(*car, contact);
    }

    void TearDown() override {
        // The statistics refer to the car and to the race and take their listeners off them when
        // destroyed, so they have to go while both still exist.
        stats.reset();
        engine::Resources::UnloadAll();
    }

    // Members are destroyed in reverse order, so with the engine first it outlives the statistics,
    // whose car and tracker live in its scene.
    engine::Engine engine;
    TestRace race;
    CarController* car = nullptr;
    PositioningCar* tracker = nullptr;
    std::unique_ptr<CarStatisticsDriftRegime> stats;
    Counts counts;
};

}  // namespace

// The whole drift rule book, one scripted run per row.
TEST_F(DriftScoring, DriftRules) {
    struct Case {
        const char* name;
        std::vector<float> thresholds;  // RequiredScore
        int maxMultiplier;
        float minSpeed;  // km/h
        std::vector<Slide> script;
        bool inDrift;
        int multiplier;
        // Points of the drift in progress, with the multiplier applied. They move to the total
        // when the drift ends, and this drops back to 0.
        float currentScore;
        // Progress towards the next multiplier, counted in points without the multiplier: a step
        // that earns 40 at multiplier 2 adds 20 here.
        float multiplierScore;
        float totalScore;
        // The highest multiplier that a step has scored with. It is 0 until something is scored,
        // and a rise shows up here one scoring step later.
        int maxReached;
        int starts;
        int ends;
    };
    const std::vector<float> table{2000.0f, 4000.0f, 7000.0f, 10000.0f};
    // Thresholds of 100 bring a rise at every sixth step of 20 points: five steps come to a hair
    // under 100 and don't pass it, the sixth makes 120.
    const std::vector<float> quick{100.0f, 100.0f, 100.0f};
    // A drift starts at the 52nd qualifying step and ends at the 52nd step outside the conditions,
    // so 52 opens most scripts and 51 probes the last step before each change. In the change of
    // side row, six steps at 1 and two at 2 make 200; the step to the left still earns 40 for 240,
    // but its 20 points of progress are dropped. In the grace rows the score is kept, while the
    // progress towards the next multiplier starts again from 0.
    const std::vector<Case> cases{
        {"51 qualifying steps are not yet a drift",
         table,
         5,
         20.0f,
         {{51, 45.0f}},
         false,
         1,
         0,
         0,
         0,
         0,
         0,
         0},
        {"the 52nd starts one and earns nothing", table, 5, 20.0f, {{52, 45.0f}}, true, 1, 0, 0, 0, 0, 1, 0},
        {"a break restarts the wait",
         table,
         5,
         20.0f,
         {{40, 45.0f}, {1, 5.0f}, {51, 45.0f}},
         false,
         1,
         0,
         0,
         0,
         0,
         0,
         0},
        {"a steady slide: 20 points a step",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {10, 45.0f}},
         true,
         1,
         200,
         200,
         0,
         1,
         1,
         0},
        {"a slide to the left scores the same",
         table,
         5,
         20.0f,
         {{52, -45.0f}, {10, -45.0f}},
         true,
         1,
         200,
         200,
         0,
         1,
         1,
         0},
        // Step 6 passes 100: it still scores at 1; step 7 scores at 2.
        {"points use the multiplier before the step's rise",
         quick,
         5,
         20.0f,
         {{52, 45.0f}, {7, 45.0f}},
         true,
         2,
         160,
         20,
         0,
         2,
         1,
         0},
        {"a dip under the smallest angle within the grace continues the drift",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {10, 5.0f}, {2, 45.0f}},
         true,
         1,
         100,
         40,
         0,
         1,
         1,
         0},
        {"the multiplier survives the grace",
         quick,
         5,
         20.0f,
         {{52, 45.0f}, {6, 45.0f}, {10, 5.0f}, {1, 45.0f}},
         true,
         2,
         160,
         20,
         0,
         2,
         1,
         0},
        {"51 steps out of the conditions are still grace",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {51, 5.0f}},
         true,
         1,
         60,
         0,
         0,
         1,
         1,
         0},
        {"the 52nd ends the drift and banks it",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {52, 5.0f}},
         false,
         1,
         0,
         0,
         60,
         1,
         1,
         1},
        {"past the largest angle is out of the conditions",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {52, 95.0f}},
         false,
         1,
         0,
         0,
         60,
         1,
         1,
         1},
        {"too slow is out of the conditions",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {52, 45.0f, 5.0f}},
         false,
         1,
         0,
         0,
         60,
         1,
         1,
         1},
        // 90° at 20 m/s: 1 × 0.4 × 100 = 40 a step; 10° at 20 m/s: 4.444 a step.
        {"the bounds hold a drift",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {1, 90.0f}, {1, 10.0f}},
         true,
         1,
         40 + 40.0f / 9.0f,
         40 + 40.0f / 9.0f,
         0,
         1,
         1,
         0},
        {"the smallest angle never starts one", table, 5, 20.0f, {{200, 10.0f}}, false, 1, 0, 0, 0, 0, 0, 0},
        // 36 km/h is 10 m/s exactly in float: the speed bound holds a drift but never starts one.
        {"the smallest speed holds a drift",
         table,
         5,
         36.0f,
         {{52, 45.0f}, {1, 45.0f, 10.0f}},
         true,
         1,
         10,
         10,
         0,
         1,
         1,
         0},
        {"the smallest speed never starts one",
         table,
         5,
         36.0f,
         {{200, 45.0f, 10.0f}},
         false,
         1,
         0,
         0,
         0,
         0,
         0,
         0},
        // 8 steps at +45 (rise at the 6th), one at -45: the change of side restarts the progress only.
        {"a change of side keeps the multiplier",
         quick,
         5,
         20.0f,
         {{52, 45.0f}, {8, 45.0f}, {1, -45.0f}},
         true,
         2,
         240,
         0,
         0,
         2,
         1,
         0},
        {"at the top the bar fills and resets",
         {100.0f, 100.0f},
         2,
         20.0f,
         {{52, 45.0f}, {12, 45.0f}},
         true,
         2,
         360,
         0,
         0,
         2,
         1,
         0},
        // Three thresholds: at multiplier 4 the next one needs more than 2000 (100 steps make exactly 2000).
        {"past a short table 2000 points are not enough",
         quick,
         5,
         20.0f,
         {{52, 45.0f}, {18, 45.0f}, {100, 45.0f}},
         true,
         4,
         120 + 240 + 360 + 8000,
         2000,
         0,
         4,
         1,
         0},
        {"past a short table more than 2000 are",
         quick,
         5,
         20.0f,
         {{52, 45.0f}, {18, 45.0f}, {101, 45.0f}},
         true,
         5,
         120 + 240 + 360 + 8080,
         0,
         0,
         4,
         1,
         0},
        {"the wrong way never starts a drift",
         table,
         5,
         20.0f,
         {{200, 45.0f, 20.0f, true}},
         false,
         1,
         0,
         0,
         0,
         0,
         0,
         0},
        {"the wrong way is grace for 51 steps",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {51, 45.0f, 20.0f, true}},
         true,
         1,
         60,
         0,
         0,
         1,
         1,
         0},
        {"the wrong way ends one after the grace",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {52, 45.0f, 20.0f, true}},
         false,
         1,
         0,
         0,
         60,
         1,
         1,
         1},
        {"behind the furthest progress never starts",
         table,
         5,
         20.0f,
         {{200, 45.0f, 20.0f, false, true}},
         false,
         1,
         0,
         0,
         0,
         0,
         0,
         0},
        {"two drifts bank separately",
         table,
         5,
         20.0f,
         {{52, 45.0f}, {3, 45.0f}, {52, 0.0f}, {52, 45.0f}, {2, 45.0f}, {52, 0.0f}},
         false,
         1,
         0,
         0,
         100,
         1,
         2,
         2},
    };
    // The two rows at 36 km/h need a car at exactly the smallest speed. If this conversion were
    // rounded, they would land beside the bound and test something else.
    ASSERT_EQ(10.0f * C::KPHMult, 36.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race.multipliers.RequiredScore = c.thresholds;
        race.regime.m_MaxMultiplier = c.maxMultiplier;
        race.regime.m_MinSpeed = c.minSpeed;
        // Fresh statistics for every row, built after the settings are changed, so no score, timer
        // or drift carries over from the row before.
        MakeStatistics();
        Run(c.script);
        EXPECT_EQ(stats->InDrift, c.inDrift);
        EXPECT_EQ(stats->CurrentMultiplier, c.multiplier);
        // Step points aren't exact in float and the small errors add up over a script, so scores
        // are compared with a tolerance, while counts and multipliers are compared exactly.
        EXPECT_NEAR(stats->CurrentScore, c.currentScore, 0.02f);
        EXPECT_NEAR(stats->CurrentMultiplierScore, c.multiplierScore, 0.02f);
        EXPECT_NEAR(stats->TotalScore, c.totalScore, 0.02f);
        EXPECT_EQ(stats->MaxMultiplier, c.maxReached);
        EXPECT_EQ(counts.starts, c.starts);
        EXPECT_EQ(counts.ends, c.ends);
    }
}

TEST_F(DriftScoring, StartProgressAndGraceFillTheBar) {
    // 26 steps of 0.02 s are 0.52 s of the 1 s wait, so the bar and the timer show the same
    // number.
    Run(Slide{26, 45.0f});
    EXPECT_NEAR(stats->DriftTimeProcent, 0.52f, 1e-4f);
    EXPECT_NEAR(stats->Timer, 0.52f, 1e-4f);
    // One step outside the conditions throws away the whole wait before a drift; the grace applies
    // only once a drift has started.
    Run(Slide{1, 5.0f});
    EXPECT_EQ(stats->DriftTimeProcent, 0.0f);
    EXPECT_EQ(stats->Timer, 0.0f);

    StartDrift();
    // A positive angle, a slide to the right, is direction 1.
    EXPECT_EQ(stats->DriftDirection, 1);
    Run(Slide{1, 45.0f});
    EXPECT_EQ(stats->DriftTimeProcent, 1.0f);
    Run(Slide{10, 5.0f});
    // During the grace the bar shows the time left, not the time used: ten steps are 0.2 s of the
    // 1 s, which leaves 0.8.
    EXPECT_NEAR(stats->DriftTimeProcent, 0.8f, 1e-4f);
    Run(Slide{1, 45.0f});
    EXPECT_EQ(stats->DriftTimeProcent, 1.0f);
    // Coming back clears the timer, so the next dip gets the full grace again and not just the
    // rest of this one.
    EXPECT_EQ(stats->Timer, 0.0f);
}

TEST_F(DriftScoring, MultiplierEventsAndBarAtTheTop) {
    race.multipliers.RequiredScore = {100.0f, 100.0f};
    race.regime.m_MaxMultiplier = 2;
    MakeStatistics();
    StartDrift();
    Run(Slide{3, 45.0f});
    // Three steps of 20 points against a threshold of 100.
    EXPECT_NEAR(stats->MultiplayerProcent(), 0.6f, 1e-5f);
    // Twelve scoring steps in all. The sixth raises the multiplier from 1 to 2; the twelfth fills
    // the bar again at the largest multiplier, which empties the bar and raises the event but
    // leaves the value at 2.
    Run(Slide{9, 45.0f});
    EXPECT_EQ(counts.multipliers, (std::vector<int>{2, 2})) << "raised again at the top, with the same value";
    Run(Slide{52, 0.0f});
    EXPECT_EQ(counts.multipliers, (std::vector<int>{2, 2, 1})) << "the end resets to 1";
    ASSERT_EQ(counts.scored.size(), 1u);
    // Six steps at multiplier 1 earn 120 and six at 2 earn 240.
    EXPECT_NEAR(stats->BestScore, 360.0f, 0.02f);
    EXPECT_EQ(stats->BestScore, stats->TotalScore) << "one drift is the best";
    // Whole points: 20 a step is a hair under 20 in float, so 18 steps bank 359.
    EXPECT_EQ(counts.scored[0], 359);
    EXPECT_EQ(stats->BestDriftScore(), 359);
}

TEST_F(DriftScoring, ZeroThresholdsAndWaitsReadAnEmptyBar) {
    // A zero threshold and zero waits are all divisors of the bar values. Each of them must read
    // as an empty bar and not as a division by zero.
    race.multipliers.RequiredScore = {0.0f};
    race.regime.m_WaitDriftTime = 0.0f;
    race.difficulty.WaitEndDriftTime = 0.0f;
    MakeStatistics();
    // The first qualifying step doesn't start a drift even with no wait; it takes a second one.
    Run(Slide{1, 45.0f});
    EXPECT_EQ(stats->DriftTimeProcent, 0.0f);
    Run(Slide{1, 45.0f});
    ASSERT_TRUE(stats->InDrift) << "the second qualifying step starts a drift with no wait";
    EXPECT_EQ(stats->MultiplayerProcent(), 0.0f);
    // With no grace time the share left would be a division by zero, so the value must be finite
    // as well as 0.
    Run(Slide{1, 5.0f});
    EXPECT_TRUE(std::isfinite(stats->DriftTimeProcent));
    EXPECT_EQ(stats->DriftTimeProcent, 0.0f);
}

// 100 steps would be plenty to start a drift and score, so zeros here mean that the steps did
// nothing. Any one of the three conditions is enough to freeze the drift, its timer and the race
// time.
TEST_F(DriftScoring, NothingIsScoredOutsideTheRunningRace) {
    struct Case {
        const char* name;
        bool started, ended, finished;
    };
    for (const Case& c : std::vector<Case>{{"before the start", false, false, false},
                                           {"after the end", true, true, false},
                                           {"after the finish", true, false, true}}) {
        SCOPED_TRACE(c.name);
        race.started = c.started;
        race.ended = c.ended;
        tracker->IsFinished = c.finished;
        // The finished flag belongs to the shared tracker, so it is set for every row, and the
        // statistics are rebuilt once the row's state is in place.
        MakeStatistics();
        Run(Slide{100, 45.0f});
        EXPECT_FALSE(stats->InDrift);
        EXPECT_EQ(stats->Timer, 0.0f);
        EXPECT_EQ(stats->RaceTime, 0.0f);
    }
}

TEST_F(DriftScoring, RaceProgressIsReportedEveryStepWhenItRises) {
    std::vector<int> reported;
    race.started = false;
    MakeStatistics();
    stats->RaceProgressChanged.AddListener("test", [&](int p) { reported.push_back(p); });
    // On a 100 m route the distances read as whole percents 10, 10, 12, 12 and 30. Fractions are
    // dropped, and a value is reported only when it is above the last one, so 10.9 and 12.0 add
    // nothing.
    for (float distance : {10.0f, 10.9f, 12.5f, 12.0f, 30.0f}) {
        tracker->ProgressDistance = distance;
        stats->FixedUpdate();
    }
    // Unlike the scoring, progress is still reported once the car has finished, so the last step
    // can bring it to 100.
    tracker->IsFinished = true;
    tracker->ProgressDistance = 100.0f;
    stats->FixedUpdate();
    EXPECT_EQ(reported, (std::vector<int>{10, 12, 30, 100})) << "before the start and after the finish too";
    EXPECT_EQ(stats->PrevRaceProgressPercents, 100);
}

// The tag of the other object decides whether a contact is scored. Traffic, drift-ending scenery
// and signposts are; anything else raises OnCollision and changes nothing more.
TEST_F(DriftScoring, ScoredContacts) {
    struct Case {
        const char* name;
        const char* tag;
        bool midDrift;
        CollisionSource source;  // of DriftCanceled; None: not scored
    };
    const std::vector<Case> cases{
        {"traffic mid-drift", C::CarTag, true, CollisionSource::Traffic},
        {"drift-ending scenery mid-drift", C::ResetDriftTag, true, CollisionSource::Environment},
        {"a signpost mid-drift", C::Signpost, true, CollisionSource::Signpost},
        {"traffic with no drift", C::CarTag, false, CollisionSource::Traffic},
        {"an untagged object mid-drift", "Untagged", true, CollisionSource::None},
        {"the road mid-drift", "Road", true, CollisionSource::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rebuild clears the counters too, so each row's last recorded event comes from that
        // row.
        MakeStatistics();
        std::vector<CarCollision> canceled;
        stats->DriftCanceled.AddListener("test", [&](const CarCollision& hit) { canceled.push_back(hit); });
        if (c.midDrift) {
            StartDrift();
            // The statistics read the thresholds as they go, so lowering one now affects the
            // running drift. Six steps at multiplier 1 and one at 2 make 120 + 40 = 160 points.
            race.multipliers.RequiredScore = {100.0f};
            Run(Slide{7, 45.0f});  // 160 points, multiplier 2
            race.multipliers.RequiredScore = {2000.0f, 4000.0f, 7000.0f, 10000.0f};
        }
        // The drift above has already raised events of its own, so the checks compare with this
        // snapshot and count only what the contact adds.
        const Counts before = counts;
        Hit(c.tag);
        EXPECT_EQ(counts.collisions, before.collisions + 1) << "every contact is reported";
        const bool scored = c.source != CollisionSource::None;
        // A scored contact raises DriftCanceled even when there is no drift to cancel, so a
        // listener can use it for every scored hit.
        ASSERT_EQ(canceled.size(), scored ? 1u : 0u);
        EXPECT_EQ(stats->Collisions, scored ? 1 : 0);
        if (!scored) {
            EXPECT_EQ(stats->InDrift, c.midDrift) << "an unscored contact leaves the drift alone";
            continue;
        }
        EXPECT_EQ(canceled[0].Source, c.source);
        EXPECT_FLOAT_EQ(canceled[0].Velocity, 10.0f);
        EXPECT_FLOAT_EQ(canceled[0].Direction, -1.0f);
        EXPECT_FALSE(stats->InDrift);
        EXPECT_EQ(stats->CurrentMultiplier, 1);
        EXPECT_EQ(stats->CurrentScore, 0.0f);
        EXPECT_NEAR(stats->TotalScore, c.midDrift ? 160.0f : 0.0f, 0.02f) << "the drift's points are banked";
        // Without a drift the contact still banks 0 points and reports them, but no drift end is
        // raised.
        EXPECT_EQ(counts.ends, before.ends + (c.midDrift ? 1 : 0));
        ASSERT_EQ(counts.scored.size(), before.scored.size() + 1) << "banked, 0 points too";
        EXPECT_EQ(counts.scored.back(), c.midDrift ? 159 : 0) << "whole points of the banked 159.99…";
        EXPECT_EQ(counts.totalChanged, before.totalChanged + 1);
        // The reset to 1 is announced even if the multiplier was 1 already. In the row with no
        // drift this is the only entry in the list.
        EXPECT_EQ(counts.multipliers.back(), 1);
    }
}

// The sixth step passes 100 while still scoring at 1, and the contact comes before any step could
// score at 2. The largest multiplier therefore stays at 1, and the bank is 6 × 20 = 120.
TEST_F(DriftScoring, ARiseInADriftsLastStepNeverCountsAsReached) {
    race.multipliers.RequiredScore = {100.0f};
    MakeStatistics();
    StartDrift();
    Run(Slide{6, 45.0f});
    ASSERT_EQ(stats->CurrentMultiplier, 2);
    Hit(C::CarTag);
    EXPECT_EQ(stats->MaxMultiplier, 1);
    EXPECT_NEAR(stats->TotalScore, 120.0f, 0.02f);
}

TEST_F(DriftScoring, ASignpostCountsOnce) {
    engine::GameObject& signpost = engine::GameObject::Create("Signpost");
    signpost.SetTag(C::Signpost);
    // The first scored contact takes the tag off the signpost, so the second one finds an untagged
    // object. It is still reported through OnCollision, but it adds no collision and cancels
    // nothing.
    HitObject(signpost);
    HitObject(signpost);
    EXPECT_EQ(stats->Collisions, 1);
    EXPECT_EQ(counts.canceled, 1);
    EXPECT_EQ(counts.collisions, 2);
    EXPECT_EQ(signpost.tag(), "Untagged");
}

// The speed is the size of the relative velocity along the normal, averaged over the contact
// points; the direction is the mean of the normals measured along the car's forward axis. Both
// come out as 0 when there are no points.
TEST_F(DriftScoring, ContactsResolveToMeanClosingSpeedAndSide) {
    struct Case {
        const char* name;
        Vector3 relativeVelocity;
        std::vector<Vector3> normals;
        float velocity;
        float direction;
    };
    // The second of the two points has its normal turned by 45°, so this is both its sine and its
    // cosine. The mean speed is 10 × (1 + 0.7071) / 2, about 8.54, and the mean direction about
    // -0.85.
    const float h = std::sqrt(0.5f);
    const std::vector<Case> cases{
        {"nose first", {0.0f, 0.0f, -12.0f}, {{0.0f, 0.0f, -1.0f}}, 12.0f, -1.0f},
        {"from behind", {0.0f, 0.0f, 8.0f}, {{0.0f, 0.0f, 1.0f}}, 8.0f, 1.0f},
        {"from the side", {-5.0f, 0.0f, 0.0f}, {{-1.0f, 0.0f, 0.0f}}, 5.0f, 0.0f},
        {"two points averaged",
         {0.0f, 0.0f, -10.0f},
         {{0.0f, 0.0f, -1.0f}, {h, 0.0f, -h}},
         10.0f * (1.0f + h) / 2.0f,
         -(1.0f + h) / 2.0f},
        {"separating reads positive", {0.0f, 0.0f, 4.0f}, {{0.0f, 0.0f, -1.0f}}, 4.0f, -1.0f},
        {"no contact points", {0.0f, 0.0f, -10.0f}, {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Collision contact;
        contact.relativeVelocity = c.relativeVelocity;
        for (const Vector3& n : c.normals) {
            engine::ContactPoint point;
            point.normal = n;
            contact.contacts.push_back(point);
        }
        const CarCollision resolved = CarCollision::Resolve(*car, contact);
        EXPECT_NEAR(resolved.Velocity, c.velocity, 1e-5f);
        EXPECT_NEAR(resolved.Direction, c.direction, 1e-5f);
        // Only the geometry is filled in here. The contact has no other object, so there is no tag
        // to tell a source from.
        EXPECT_EQ(resolved.Source, CollisionSource::None);
    }
}

// A forced finish has to bank the running drift, mark the tracker as finished and tell the
// listeners of both the tracker and the car, once each.
TEST_F(DriftScoring, TheFinishBanksTheDriftOnce) {
    int routeFinished = 0;
    int carFinished = 0;
    tracker->OnFinishRaceAction.AddListener("test", [&] { ++routeFinished; });
    car->RouteFinishAction.push_back([&] { ++carFinished; });
    StartDrift();
    // Five steps of 20 points, kept below the first threshold of 2000, so the multiplier stays at
    // 1.
    Run(Slide{5, 45.0f});
    race.end.Invoke();  // the race's end list runs the forced finish
    EXPECT_TRUE(stats->IsFinished());
    EXPECT_TRUE(tracker->IsFinished);
    EXPECT_FALSE(stats->InDrift);
    EXPECT_NEAR(stats->TotalScore, 100.0f, 0.02f);
    EXPECT_EQ(counts.scored, (std::vector<int>{99})) << "whole points of the banked 99.99…";
    EXPECT_EQ(counts.totalChanged, 2) << "once banking, once for the finish";
    EXPECT_EQ(routeFinished, 1);
    EXPECT_EQ(carFinished, 1);

    // The second call finds the tracker already finished and leaves at once, so neither the finish
    // events nor the total are raised again.
    stats->ForceFinishRace();
    EXPECT_EQ(routeFinished, 1) << "a finished car is not finished again";
    EXPECT_EQ(counts.totalChanged, 2);
    stats->AddCloseOvertake();
    EXPECT_EQ(stats->CloseOvertakes, 0) << "no overtakes after the finish";
}

TEST_F(DriftScoring, CrossingTheLineBanksTheDrift) {
    StartDrift();
    Run(Slide{5, 45.0f});
    // The tracker is disabled here, so the test sets the flag and raises the event itself. The
    // flag goes first, so that listeners see a finished car.
    tracker->IsFinished = true;
    tracker->OnFinishRaceAction.Invoke();
    EXPECT_FALSE(stats->InDrift);
    EXPECT_NEAR(stats->TotalScore, 100.0f, 0.02f);
    // Long enough to start a new drift if the finished flag didn't hold the scoring.
    Run(Slide{100, 45.0f});
    EXPECT_FALSE(stats->InDrift) << "frozen once finished";
}

TEST_F(DriftScoring, CloseOvertakesCount) {
    int changed = 0;
    stats->CloseOvertakesChanged.AddListener("test", [&] { ++changed; });
    stats->AddCloseOvertake();
    stats->AddCloseOvertake();
    EXPECT_EQ(stats->CloseOvertakes, 2);
    EXPECT_EQ(changed, 2);
}

TEST_F(DriftScoring, RaceAndLapTimesFollowTheFixedClock) {
    // Moves the clock off zero first, so a race time that ignored the start time would come out
    // wrong.
    engine.StepSeconds(0.5f);
    race.start.Invoke();
    const float started = engine::Time::fixedTime();
    EXPECT_EQ(stats->StartRaceTime, started);
    engine.StepSeconds(2.0f);
    // The statistics aren't a scene component that the engine steps here; the times are brought up
    // to date by this call.
    stats->FixedUpdate();
    EXPECT_NEAR(stats->RaceTime, engine::Time::fixedTime() - started, 1e-6f);
    EXPECT_GT(stats->RaceTime, 1.9f);
    // The lap time is read before the lap event, because that event closes the lap and the value
    // is needed for the comparison below.
    const float firstLap = stats->CurretLapTime;
    tracker->OnFinishLapAction.Invoke(1);
    EXPECT_EQ(stats->BestLapTime, firstLap) << "the first lap is the best so far";
    tracker->OnFinishLapAction.Invoke(0);
    // The lap clock restarts from the current fixed time, so the next lap doesn't include the one
    // before.
    EXPECT_EQ(stats->StartCurrentLapTime, engine::Time::fixedTime());
}

// Each part is cut to whole coins before it is added: 500 + 1250 + 30 + 40 + 6 = 1826. The car
// adds a quarter of that, 456.5 cut to 456, and the track a half, 913, which makes 3195. The bonus
// is 3195 × 1.25 = 3993.75, cut to 3993.
TEST_F(DriftScoring, CoinsOfARace) {
    race.carMultiplier = 1.25f;
    race.trackMultiplier = 1.5f;
    MakeStatistics();
    // The results are written straight into the fields, so the sums can be checked without driving
    // a race. The fractions are there to show that they are dropped.
    stats->BestScore = 1000.9f;
    stats->TotalScore = 5000.5f;
    stats->CloseOvertakes = 3;
    stats->MaxMultiplier = 3;
    tracker->ProgressDistance = 40.5f;
    // Starts at a value that no payout gives, so a listener that was never called would be
    // noticed.
    int earned = -1;
    stats->CoinsEarned.AddListener("test", [&](int coins) { earned = coins; });
    // The largest multiplier is the index into this array. For 3 the coefficient is 2, and the
    // coins are 3 × 2 = 6.
    const std::vector<float> m{0.0f, 1.0f, 1.5f, 2.0f};
    // Claiming comes before the computation on purpose: computing new coins has to clear the
    // claim, or the new bonus would count as already taken.
    stats->ClaimBonusCoins();
    stats->ComputeEarnedCoins(0.5f, 0.25f, 10.0f, 1.0f, m);
    EXPECT_EQ(stats->BestScoreCoins, 500);
    EXPECT_EQ(stats->TotalScoreCoins, 1250);
    EXPECT_EQ(stats->CloseOvertakesCoins, 30);
    EXPECT_EQ(stats->DistanceCoins, 40);
    EXPECT_EQ(stats->MaxMultiplierCoins, 6);
    EXPECT_EQ(stats->LeaderboardScore, 1826);
    EXPECT_EQ(stats->CarMultiplierCoins, 456);
    EXPECT_EQ(stats->TrackMultiplierCoins, 913);
    EXPECT_EQ(stats->TotalCoins, 3195);
    EXPECT_EQ(stats->BonusCoins, 3993);
    EXPECT_FALSE(stats->BonusCoinsClaimed);
    EXPECT_EQ(earned, 3195);
}

TEST_F(DriftScoring, AShortCoefficientArrayReadsZeroAndSaysSo) {
    // Index 5 lies outside the four entries below. The coins of that part become 0 and one error
    // is logged instead of reading past the end.
    stats->MaxMultiplier = 5;
    engine::LogCapture log;
    const std::vector<float> m{0.0f, 1.0f, 1.5f, 2.0f};  // entries for multipliers 0 to 3
    stats->ComputeEarnedCoins(0.5f, 0.25f, 10.0f, 1.0f, m);
    EXPECT_EQ(stats->MaxMultiplierCoins, 0);
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);

    // Empties the capture so that the empty array has to log an error of its own.
    log.Clear();
    stats->ComputeEarnedCoins(0.5f, 0.25f, 10.0f, 1.0f, {});
    EXPECT_EQ(stats->MaxMultiplierCoins, 0);
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
}

// Converting a float that doesn't fit into an int is undefined in C++, and so is overflow in a
// signed sum. Each part is therefore limited to the int range, and so are the sums and the
// products built on top of them.
TEST_F(DriftScoring, HugeScoresSaturateInsteadOfWrapping) {
    stats->BestScore = 1e12f;
    stats->TotalScore = std::numeric_limits<float>::infinity();
    race.carMultiplier = 3.0f;
    // The distance and overtake coefficients are 0 and nothing has been scored, so the multiplier
    // index is 0 and the single entry is enough.
    stats->ComputeEarnedCoins(1.0f, 1.0f, 0.0f, 0.0f, std::vector<float>{0.0f});
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(stats->BestScoreCoins, kMax);
    EXPECT_EQ(stats->TotalScoreCoins, kMax);
    EXPECT_EQ(stats->LeaderboardScore, kMax);
    EXPECT_EQ(stats->TotalCoins, kMax);
    EXPECT_EQ(stats->BonusCoins, kMax);

    struct Case {
        float value;
        int expected;
    };
    // Conversion cuts towards zero, so -2.9 gives -2 where rounding down would give -3. Values
    // outside the range stop at the nearest limit, and NaN, which has no nearest limit, becomes 0.
    for (const Case& c : std::vector<Case>{{2.9f, 2},
                                           {-2.9f, -2},
                                           {3e9f, kMax},
                                           {-3e9f, std::numeric_limits<int>::min()},
                                           {std::nanf(""), 0}})
        EXPECT_EQ(CarStatisticsDriftRegime::TruncToInt(c.value), c.expected) << c.value;
}

// The car, the tracker and the race outlive the statistics here. A listener left on any of their
// lists would call into a destroyed object at the next event.
TEST_F(DriftScoring, DestroyedStatisticsLeaveTheCarAndRaceLists) {
    stats.reset();
    EXPECT_EQ(car->CollisionAction.listenerCount(), 0u);
    EXPECT_EQ(tracker->OnFinishRaceAction.listenerCount(), 0u);
    EXPECT_EQ(tracker->OnFinishLapAction.listenerCount(), 0u);
    EXPECT_EQ(race.start.listenerCount(), 0u);
    EXPECT_EQ(race.end.listenerCount(), 0u);
    Hit(C::CarTag);  // nobody left to call
}

// ---- The game's assets ------------------------------------------------------------------------

struct DriftAssets : testing::Test {
    engine::Engine engine;
    void SetUp() override { engine::Resources::SetRoot(KESTOVA_ASSETS_DIR); }
    // The tests below write to loaded assets, so these are unloaded after each one and the next
    // test starts from a fresh load.
    void TearDown() override { engine::Resources::UnloadAll(); }
};

TEST_F(DriftAssets, TheDriftConfigOffersBothGraceTimesAndDefaultIsTheRegimes) {
    DriftConfig* config = engine::Resources::Load<DriftConfig>(DriftConfig::kAssetPath);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->Default.get(), nullptr);
    ASSERT_NE(config->Events.get(), nullptr);
    EXPECT_NE(config->Default.get(), config->Events.get());
    GameBalance::DriftRegimeSettings* regime = B::GameSettings()->DriftRegimeSettings();
    ASSERT_NE(regime, nullptr);
    // Both point to the same loaded object, not to two equal copies. That is why a remote value
    // applied through the config reaches the regime as well.
    EXPECT_EQ(config->Default.get(), regime->DefaultDriftDifficultySettings());

    RemoteConfigRegistry registry;
    config->RegisterRemoteKeys(registry);
    ASSERT_EQ(registry.Entries().size(), 2u);
    const RemoteConfigRegistry::Entry* defaults = registry.Find(DriftConfig::kDefaultEndDriftTimeKey);
    ASSERT_NE(defaults, nullptr);
    // The registered default is the value the asset had at registration, before any remote value
    // is applied.
    EXPECT_EQ(defaults->Default, RemoteConfigRegistry::Value(config->Default->WaitEndDriftTime));
    // The keys are written out here and not taken from the constants, so renaming a key, which
    // would cut it off from values already set remotely, makes the test fail.
    EXPECT_TRUE(registry.Apply("drift_default_end_drift_time", RemoteConfigRegistry::Value(2.5f)));
    EXPECT_TRUE(registry.Apply("drift_events_end_drift_time", RemoteConfigRegistry::Value(0.5f)));
    EXPECT_FALSE(registry.Apply("drift_events_end_drift_time", RemoteConfigRegistry::Value(true)))
        << "wrong type";
    EXPECT_EQ(regime->DefaultDriftDifficultySettings()->WaitEndDriftTime, 2.5f);
    // The refused bool must leave the earlier 0.5 in place.
    EXPECT_EQ(config->Events->WaitEndDriftTime, 0.5f);
}

TEST_F(DriftAssets, ADriftConfigWithoutAnAssetOffersOnlyTheOtherKey) {
    DriftConfig config;
    // Only the events settings are loaded. The default reference stays empty, so its key is left
    // out with one logged error, and the other key is still registered.
    ASSERT_TRUE(config.Events.Load("Balance/EventsDriftDifficulty"));
    engine::LogCapture log;
    RemoteConfigRegistry registry;
    config.RegisterRemoteKeys(registry);
    EXPECT_EQ(registry.Find(DriftConfig::kDefaultEndDriftTimeKey), nullptr);
    EXPECT_NE(registry.Find(DriftConfig::kEventsEndDriftTimeKey), nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
}
