// Route progress on a straight 100 m route along +z, with the car moved by hand between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"

using engine::Vector3;

namespace {

// The race controller as route progress sees it. What a test leaves unset keeps the no-race answer.
struct TestRace : RaceLink {
    std::function<bool(const engine::GameObject&)> playerCar;
    std::function<bool()> paused;
    int laps = 1;
    int ends = 0;

    bool IsPlayerCar(const engine::GameObject& car) const override {
        return playerCar ? playerCar(car) : RaceLink::IsPlayerCar(car);
    }
    bool InPause() const override { return paused ? paused() : RaceLink::InPause(); }
    int LapsCount() const override { return laps; }
    void EndRace() override { ++ends; }
};

// A straight road from the origin along +z that wraps like the track's route.
class StraightRoute : public WaypointCircuit {
    ENGINE_COMPONENT(StraightRoute)
public:
    engine::Vector3 GetRoutePosition(float distance) override {
        const float d = std::clamp(distance - Length * std::floor(distance / Length), 0.0f, Length);
        return {0.0f, 0.0f, d};
    }
    RoutePoint GetRoutePoint(float distance) override {
        const Vector3 p = GetRoutePosition(distance);
        const Vector3 q = GetRoutePosition(distance + 0.1f);
        return {p, glm::length(q - p) > 1e-5f ? glm::normalize(q - p) : Vector3(0.0f)};
    }
};

class Positioning : public testing::Test {
protected:
    void SetUp() override {
        engine.Services().Provide<RaceLink>(race);
        engine.RegisterScene("RouteTest", [this](engine::Scene&) {
            engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
            auto& route = system.AddComponent<StraightRoute>();
            route.Length = 100.0f;
            system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
            car = &AddCar("PlayerCar", 0.0f);
        });
        engine.LoadScene("RouteTest");
        tracker = car->GetComponent<PositioningCar>();
    }

    engine::GameObject& AddCar(const char* name, float z) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.transform().SetPosition(Vector3(0.0f, 0.0f, z));
        object.AddComponent<PositioningCar>();
        return object;
    }
    void MoveTo(float z) { car->transform().SetPosition(Vector3(0.0f, 0.0f, z)); }
    // Drives to z one metre a frame, then lets the point settle.
    void DriveTo(float z) {
        float at = car->transform().position().z;
        while (std::abs(at - z) > 1e-3f) {
            at += std::clamp(z - at, -1.0f, 1.0f);
            MoveTo(at);
            engine.Step();
        }
        engine.StepFrames(30);
    }

    engine::Engine engine;
    std::shared_ptr<TestRace> race = std::make_shared<TestRace>();
    engine::GameObject* car = nullptr;
    PositioningCar* tracker = nullptr;
};

}  // namespace

TEST_F(Positioning, APointBehindAStandingCarClosesHalfTheGapEachFrame) {
    MoveTo(10.0f);
    float expected = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        engine.Step();
        expected += (10.0f - expected) * 0.5f;
        EXPECT_NEAR(tracker->ProgressDistance, expected, 1e-3f) << frame;
        EXPECT_FALSE(tracker->IsWrongDirection);
    }
    EXPECT_NEAR(tracker->LastCorrectProgressDistance, expected, 1e-3f);
    EXPECT_TRUE(tracker->LastPointIsCorrect());
    EXPECT_NEAR(tracker->RaceProgress(), expected / 100.0f, 1e-5f);
    engine.StepFrames(60);
    EXPECT_FALSE(tracker->IsWrongDirection);  // standing still is never the wrong way
}

TEST_F(Positioning, ReversingFlagsOnlyBeyondTenMetresAndClearsWhenPassingThePoint) {
    DriveTo(60.0f);
    const float settled = tracker->ProgressDistance;
    EXPECT_NEAR(settled, 60.0f, 0.1f);

    MoveTo(55.0f);  // 5 m back
    engine.StepFrames(5);
    EXPECT_FALSE(tracker->IsWrongDirection);
    EXPECT_FLOAT_EQ(tracker->ProgressDistance, settled);

    MoveTo(45.0f);  // 15 m behind the point, more than 10 m beyond the last distance to it
    engine.Step();
    EXPECT_TRUE(tracker->IsWrongDirection);
    EXPECT_NEAR(tracker->ProgressDistance, settled - 7.5f, 0.1f);
    EXPECT_NEAR(tracker->LastCorrectProgressDistance, settled, 1e-3f);
    EXPECT_FALSE(tracker->LastPointIsCorrect());
    EXPECT_NEAR(tracker->LastCorrectPosition().position.z, settled, 1e-2f);

    // Forwards again: the flag holds until the car passes its point, then clears.
    MoveTo(tracker->ProgressPoint.position.z - 1.0f);
    engine.Step();
    EXPECT_TRUE(tracker->IsWrongDirection);
    MoveTo(tracker->ProgressPoint.position.z + 1.0f);
    engine.Step();
    EXPECT_FALSE(tracker->IsWrongDirection);
}

TEST_F(Positioning, OneLapFinishesOnceAndEndsThePlayersRace) {
    std::vector<int> laps;
    int finishes = 0;
    std::vector<engine::Analytics::Parameters> events;
    tracker->OnFinishLapAction.AddListener("test", [&](int lap) { laps.push_back(lap); });
    tracker->OnFinishRaceAction.AddListener("test", [&] { ++finishes; });
    race->playerCar = [this](const engine::GameObject& o) { return &o == car; };
    engine::Analytics::SetReceiver([&](std::string_view name, const engine::Analytics::Parameters& p) {
        EXPECT_EQ(name, "LevelComplete");
        events.push_back(p);
    });

    DriveTo(99.0f);
    EXPECT_FALSE(tracker->IsFinished);
    DriveTo(130.0f);
    engine.StepFrames(120);
    EXPECT_TRUE(tracker->IsFinished);
    EXPECT_EQ(laps, std::vector<int>{1});
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(race->ends, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (engine::Analytics::Parameters{{"LevelName", "RouteTest"}}));
    EXPECT_EQ(tracker->CurrentLap, 1);
    EXPECT_FLOAT_EQ(tracker->RaceProgress(), 1.0f);
}

// A car creeping over the line: its point comes to rest within the route's last 10 cm, where the
// route looks past its end to its start. It still finishes as it passes, never reversing.
TEST_F(Positioning, CreepingOverTheLineFinishesWithoutReadingAsReversing) {
    DriveTo(99.0f);
    bool reversed = false;
    for (float z = 99.0f; z < 112.0f && !tracker->IsFinished; z += 0.02f) {
        MoveTo(z);
        engine.Step();
        reversed = reversed || tracker->IsWrongDirection;
    }
    EXPECT_TRUE(tracker->IsFinished);
    EXPECT_LT(car->transform().position().z, 100.5f);
    EXPECT_FALSE(reversed);
}

TEST_F(Positioning, AfterTheFinishTheDistanceStopsAtTheRaceLength) {
    DriveTo(130.0f);
    ASSERT_TRUE(tracker->IsFinished);
    for (float parked : {130.0f, 131.0f, 135.0f}) {
        MoveTo(parked);
        engine.StepFrames(600);
        EXPECT_LE(tracker->ProgressDistance, 100.0f) << parked;
        EXPECT_FLOAT_EQ(tracker->RaceProgress(), 1.0f);
        EXPECT_EQ(tracker->CurrentLap, 1);
    }
}

TEST_F(Positioning, UnlessTheRaceSaysOtherwiseTheCarDrivenByThePlayerIsThePlayers) {
    // A car made the way the race makes one: controller, input, then its tracker, which finds the
    // controller. The input component listens on the car's own finish list.
    engine::GameObject& driven = engine::GameObject::Create("DrivenCar");
    driven.AddComponent<CarController>();
    auto& input = driven.AddComponent<UserControl>();
    auto& own = driven.AddComponent<PositioningCar>();
    ASSERT_TRUE(own.CarController);
    engine.Step();
    EXPECT_TRUE(input.enabled());
    for (float z = 1.0f; z <= 110.0f; z += 1.0f) {
        driven.transform().SetPosition(Vector3(0.0f, 0.0f, z));
        engine.Step();
    }
    engine.StepFrames(30);
    EXPECT_TRUE(own.IsFinished);
    EXPECT_FALSE(input.enabled());
    EXPECT_EQ(race->ends, 1);
}

TEST_F(Positioning, ACarAskingForItsTrackerGetsOneOnThisRoute) {
    engine::GameObject& late = engine::GameObject::Create("LateCar");
    late.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
    auto& controller = late.AddComponent<CarController>();
    RouteProgress* progress = controller.PositioningCar();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(late.GetComponent<PositioningCar>(), progress);
    EXPECT_EQ(controller.PositioningCar(), progress);  // the same one on every later ask
    engine.StepFrames(30);
    // What the car reads to be put back on the road after a crash.
    EXPECT_NEAR(progress->LastCorrectDistance(), 20.0f, 0.01f);
    EXPECT_NEAR(progress->LastCorrectPoint().position.z, 20.0f, 0.01f);
    EXPECT_EQ(progress->LastCorrectPoint().direction, Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(Positioning, ATrafficCarFinishingDoesNotEndTheRace) {
    race->playerCar = [](const engine::GameObject&) { return false; };
    DriveTo(110.0f);
    EXPECT_TRUE(tracker->IsFinished);
    EXPECT_EQ(race->ends, 0);
}

TEST_F(Positioning, NothingMovesWhileThePauseHolds) {
    MoveTo(20.0f);
    engine::Time::SetTimeScale(0.0f);
    engine.StepFrames(10);
    EXPECT_EQ(tracker->ProgressDistance, 0.0f);
    engine::Time::SetTimeScale(1.0f);
    bool revivePending = true;
    race->paused = [&] { return revivePending; };
    engine.StepFrames(10);
    EXPECT_EQ(tracker->ProgressDistance, 0.0f);
    revivePending = false;
    engine.Step();
    EXPECT_NEAR(tracker->ProgressDistance, 10.0f, 1e-3f);
}

TEST_F(Positioning, CarsAreRankedByProgressFurthestFirst) {
    engine::GameObject& rival = AddCar("Rival", 30.0f);
    engine.Step();
    // The rival joined after the system's first frame; the race controller hands it over.
    ASSERT_NE(PositioningSystem::Instance(), nullptr);
    PositioningSystem::Instance()->orderedCars.emplace_back(rival.GetComponent<PositioningCar>());
    MoveTo(50.0f);
    engine.StepFrames(20);
    EXPECT_EQ(PositioningSystem::GetCarPos(*car), 0);
    EXPECT_EQ(PositioningSystem::GetCarPos(rival), 1);
    rival.transform().SetPosition(Vector3(0.0f, 0.0f, 80.0f));
    engine.StepFrames(20);
    EXPECT_EQ(PositioningSystem::GetCarPos(rival), 0);
    EXPECT_EQ(PositioningSystem::GetCarPos(nullptr), -1);
    EXPECT_EQ(PositioningSystem::LapsCount(), 1);
}

// The system is the scene's: once it is gone nothing points at it, and cars ask in vain.
TEST_F(Positioning, WithTheSystemGoneThereIsNoRankingRouteOrTrackerForLateCars) {
    engine.Step();
    ASSERT_EQ(PositioningSystem::OrderedCars().size(), 1u);
    engine::GameObject::Destroy(*engine.Find("PositioningSystem"));
    engine.Step();
    EXPECT_EQ(PositioningSystem::Instance(), nullptr);
    EXPECT_TRUE(PositioningSystem::OrderedCars().empty());
    EXPECT_EQ(PositioningSystem::PositioningPath(), nullptr);
    EXPECT_EQ(PositioningSystem::GetCarPos(*car), -1);
    engine::GameObject& late = engine::GameObject::Create("LateCar");
    auto& controller = late.AddComponent<CarController>();
    EXPECT_EQ(controller.PositioningCar(), nullptr);
    EXPECT_EQ(late.GetComponent<PositioningCar>(), nullptr);
}

namespace {

// A round route of 100 m: a car driving on goes past the start line again.
class RingRoute : public WaypointCircuit {
    ENGINE_COMPONENT(RingRoute)
public:
    static constexpr float kRadius = 100.0f / (2.0f * 3.14159265f);
    static Vector3 At(float distance) {
        const float a = distance / kRadius;
        return {kRadius * std::sin(a), 0.0f, kRadius * (1.0f - std::cos(a))};
    }
    engine::Vector3 GetRoutePosition(float distance) override {
        return At(distance - Length * std::floor(distance / Length));
    }
    RoutePoint GetRoutePoint(float distance) override {
        const Vector3 p = GetRoutePosition(distance);
        return {p, glm::normalize(GetRoutePosition(distance + 0.1f) - p)};
    }
};

}  // namespace

TEST(PositioningLaps, ProgressRunsOnPastTheStartAndEachLapFinishesOnce) {
    engine::Engine engine;
    auto race = std::make_shared<TestRace>();
    race->laps = 2;
    engine.Services().Provide<RaceLink>(race);
    engine::GameObject* car = nullptr;
    engine.RegisterScene("Ring", [&](engine::Scene&) {
        engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
        auto& route = system.AddComponent<RingRoute>();
        route.Length = 100.0f;
        system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
        car = &engine::GameObject::Create("PlayerCar");
        car->AddComponent<PositioningCar>();
    });
    engine.LoadScene("Ring");
    PositioningCar& tracker = *car->GetComponent<PositioningCar>();
    std::vector<int> laps;
    int finishes = 0;
    tracker.OnFinishLapAction.AddListener("test", [&](int lap) { laps.push_back(lap); });
    tracker.OnFinishRaceAction.AddListener("test", [&] { ++finishes; });

    float d = 0.0f;
    auto driveTo = [&](float until) {
        for (; d < until; d += 0.5f) {
            car->transform().SetPosition(RingRoute::At(d));
            engine.Step();
        }
    };
    driveTo(150.0f);
    EXPECT_EQ(laps, std::vector<int>{1});
    EXPECT_EQ(tracker.CurrentLap, 2);
    EXPECT_FALSE(tracker.IsFinished);
    EXPECT_FALSE(tracker.IsWrongDirection);
    // Over all laps, not wrapped: the point stands just behind the car on its second time round.
    EXPECT_NEAR(tracker.ProgressDistance, 149.0f, 1.5f);
    EXPECT_NEAR(tracker.RaceProgress(), 0.75f, 0.01f);
    driveTo(260.0f);
    EXPECT_EQ(laps, (std::vector<int>{1, 2}));
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(tracker.IsFinished);
    EXPECT_EQ(tracker.CurrentLap, 2);
    EXPECT_FLOAT_EQ(tracker.RaceProgress(), 1.0f);
}
