// Whether a car is the player's is asked in two layers: the out-of-bounds volume under the road
// (by whichever collider of the car fell in) and route progress at the finish (by the car's root).
// Both must give the same answer, whoever decides it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "car/RaceLink.h"
#include "car/input/UserControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "road/OutOfBounds.h"
#include "road/Utils.h"

using engine::Vector3;

namespace {

class StraightRoute : public WaypointCircuit {
    ENGINE_COMPONENT(StraightRoute)
public:
    Vector3 GetRoutePosition(float distance) override {
        return {0.0f, 0.0f, distance - Length * std::floor(distance / Length)};
    }
    RoutePoint GetRoutePoint(float distance) override {
        return {GetRoutePosition(distance), {0.0f, 0.0f, 1.0f}};
    }
};

// A race that counts what it hears; `playerCar` unset leaves the question to the default.
struct CountingRace : RaceLink {
    std::function<bool(const engine::GameObject&)> playerCar;
    int ends = 0, falls = 0;
    bool IsPlayerCar(const engine::GameObject& car) const override {
        return playerCar ? playerCar(car) : RaceLink::IsPlayerCar(car);
    }
    void EndRace() override { ++ends; }
    void PlayerOutOfBounds() override { ++falls; }
};

struct Car {
    engine::GameObject* root = nullptr;
    engine::BoxCollider* body = nullptr;  // on a child, as the car builder puts it
};

Car MakeCar(const char* name, float x, bool drivenByThePlayer) {
    Car car;
    car.root = &engine::GameObject::Create(name);
    car.root->transform().SetPosition(Vector3(x, 0.0f, 0.0f));
    if (drivenByThePlayer) car.root->AddComponent<UserControl>();
    car.root->AddComponent<PositioningCar>();
    engine::GameObject& body = engine::GameObject::Create("Body", &car.root->transform());
    car.body = &body.AddComponent<engine::BoxCollider>();
    return car;
}

struct Case {
    const char* name;
    bool raceChoosesTheOther;  // the race names the car without the player's input component
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PlayerCarQuestion : public testing::TestWithParam<Case> {};

TEST_P(PlayerCarQuestion, TheRoadAndTheRouteProgressAgree) {
    engine::Engine engine;
    auto race = std::make_shared<CountingRace>();
    engine.Services().Provide<RaceLink>(race);

    engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
    auto& route = system.AddComponent<StraightRoute>();
    route.Length = 50.0f;
    system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
    engine::GameObject& fall = engine::GameObject::Create("Out of bounds");
    auto& volume = fall.AddComponent<Orrindale::Kestova::OutOfBounds>();

    const Car driven = MakeCar("Driven", -3.0f, true);
    const Car chosen = MakeCar("Chosen", 3.0f, false);
    if (GetParam().raceChoosesTheOther)
        race->playerCar = [&](const engine::GameObject& o) { return &o == chosen.root; };
    const Car& player = GetParam().raceChoosesTheOther ? chosen : driven;
    const Car& other = GetParam().raceChoosesTheOther ? driven : chosen;

    // The road: a wheel or the body falling in is asked about through the collider.
    EXPECT_TRUE(Orrindale::Kestova::Utils::IsPlayer(*player.body));
    EXPECT_FALSE(Orrindale::Kestova::Utils::IsPlayer(*other.body));
    volume.OnTriggerEnter(*other.body);
    EXPECT_EQ(race->falls, 0);
    volume.OnTriggerEnter(*player.body);
    EXPECT_EQ(race->falls, 1);

    // Route progress: the other car finishing first does not end the race, the player's does.
    engine.Step();
    for (const Car* car : {&other, &player}) {
        const float x = car->root->transform().position().x;
        for (float z = 1.0f; z <= 60.0f; z += 1.0f) {
            car->root->transform().SetPosition(Vector3(x, 0.0f, z));
            engine.Step();
        }
        engine.StepFrames(30);
        EXPECT_TRUE(car->root->GetComponent<PositioningCar>()->IsFinished) << car->root->name();
        EXPECT_EQ(race->ends, car == &player ? 1 : 0) << car->root->name();
    }
}

INSTANTIATE_TEST_SUITE_P(WhoDecides, PlayerCarQuestion,
                         testing::Values(Case{"TheInputComponent", false}, Case{"TheRace", true}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
