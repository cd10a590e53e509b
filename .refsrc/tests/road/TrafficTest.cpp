// Traffic on a synthetic road: the weighted tables, the pool's names and doubling, the border
// classes and their side test, the spawn rules and the despawn countdown, and the traffic driver.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "RoadFixture.h"
#include "car/WorldLoading.h"
#include "car/builder/CarBuilder.h"
#include "car/builder/PlainCarLook.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/handling/RouteProgress.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "road/HandbrakeDriver.h"
#include "road/OutOfBounds.h"
#include "road/Spawning.h"
#include "road/TrackTraffic.h"
#include "road/TrafficCar.h"
#include "road/TrafficDensity.h"
#include "road/TrafficDriver.h"
#include "road/TrafficPool.h"
#include "road/TrafficRandomizer.h"

using namespace road_test;
namespace K = Orrindale::Kestova;
using K::TrafficDistance;

namespace {

// ---- Weighted tables and spacing ----

TEST(TrafficTables, SharesAreCumulativeAndAllZerosShareEqually) {
    struct Case {
        std::vector<std::uint16_t> weights;
        std::vector<float> shares;
        std::uint32_t total;
    };
    const Case cases[] = {
        {{1, 3}, {0.25f, 1.0f}, 4}, {{0, 0, 0, 0}, {0.25f, 0.5f, 0.75f, 1.0f}, 0},
        {{0, 5}, {0.0f, 1.0f}, 5},  // a zero weight among others is never drawn
        {{7}, {1.0f}, 7},           {{}, {}, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t total = 99;
        const std::vector<float> shares = K::TrackTraffic::CumulativeShares(c.weights, total);
        EXPECT_EQ(total, c.total);
        ASSERT_EQ(shares.size(), c.shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_FLOAT_EQ(shares[i], c.shares[i]) << i;
    }
}

TEST(TrafficTables, ADrawPicksTheFirstCarWhoseShareExceedsIt) {
    K::TrafficCar a, b;
    K::TrackTraffic traffic;
    traffic.cars = {engine::AssetReference<K::TrafficCar>(&a), engine::AssetReference<K::TrafficCar>(&b)};
    traffic.carWeights = {1, 3};
    traffic.Derive();
    EXPECT_EQ(traffic.GetItem(0.0f), &a);
    EXPECT_EQ(traffic.GetItem(0.2499f), &a);
    EXPECT_EQ(traffic.GetItem(0.25f), &b);  // exceeds, not reaches
    EXPECT_EQ(traffic.GetItem(0.9999f), &b);
    // A draw of 1 (the stream can give it) lies on no share: no car this step.
    EXPECT_EQ(traffic.GetItem(1.0f), nullptr);
    // Weights of zero everywhere: each car its even share.
    traffic.carWeights = {0, 0};
    traffic.Derive();
    EXPECT_EQ(traffic.GetItem(0.49f), &a);
    EXPECT_EQ(traffic.GetItem(0.5f), &b);
}

TEST(TrafficTables, ColoursComeFromTheDrawnShadeOrWhite) {
    K::TrafficCar car;
    EXPECT_EQ(car.GetColor(0.3f, 0.5f), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));  // no shades at all
    engine::Gradient red, blue;
    red.SetKeys({{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 0, 0, 1), 1.0f}}, {{1.0f, 0.0f}});
    blue.SetKeys({{engine::Color(0, 0, 1, 1), 0.0f}}, {{1.0f, 0.0f}});
    car.shades = {red, blue};
    car.shadeWeights = {1, 1};
    car.Derive();
    EXPECT_FLOAT_EQ(car.GetColor(0.2f, 0.0f).r, 1.0f);
    EXPECT_FLOAT_EQ(car.GetColor(0.2f, 0.5f).r, 0.5f);  // evaluated at the second draw
    EXPECT_FLOAT_EQ(car.GetColor(0.7f, 0.0f).b, 1.0f);
    EXPECT_EQ(car.GetColor(1.0f, 0.0f), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(TrafficDensitySpacing, DeviationSizeThenSignFromTwoDraws) {
    K::TrafficDensity density;
    density.baseSpacing = 40.0f;
    density.spacingByDistance = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
    engine::RandomStream random(3);
    // No deviation: every gap is the base spacing times the curve there, whatever the draws.
    for (float x : {0.0f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(density.NextSpacing(x, random), 40.0f * (1.0f + x));

    density.baseDeviation = 10.0f;
    density.spacingByDistance = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::RandomStream copy(11);
    engine::RandomStream draws(11);
    for (int i = 0; i < 20; ++i) {
        const float r1 = draws.Value();
        const float r2 = draws.Value();
        EXPECT_FLOAT_EQ(density.NextSpacing(0.3f, copy), 40.0f + (r2 < 0.5f ? 10.0f : -10.0f) * r1);
    }

    struct Case {
        float base, deviation;
        bool has;
    };
    for (const Case& c : {Case{20, 0, true}, Case{20, 19.9f, true}, Case{20, 20, false}, Case{0, 0, false}}) {
        density.baseSpacing = c.base;
        density.baseDeviation = c.deviation;
        EXPECT_EQ(density.HasSpacing(), c.has) << c.base << " " << c.deviation;
    }
}

// ---- A road with traffic ----

// The player's progress as the spawner reads it.
class ScriptedProgress : public engine::Component, public RouteProgress {
    ENGINE_COMPONENT(ScriptedProgress)
public:
    float distance = 0.0f;
    float LastCorrectDistance() const override { return distance; }
    WaypointCircuit::RoutePoint LastCorrectPoint() const override { return {}; }
};

class TrafficRoad : public testing::Test {
protected:
    static constexpr float kBlock = 100.0f;

    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        CarBuilder::SetLookBuilder(PlainCarLook::Build);
        road.AddStraightRow(std::vector<float>(20, kBlock));
        road.Build(50.0f);
        auto& ground = engine::GameObject::Create("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetCenter(Vector3(0.0f, -0.5f, 1000.0f));
        box.SetSize(Vector3(200.0f, 1.0f, 4000.0f));

        preset = CarBuilder::FindPreset(1);
        ASSERT_NE(preset, nullptr);
        for (const char* name : {"Traffic/Van", "Traffic/Van2"}) {
            auto config = std::make_unique<K::TrafficCar>();
            config->carTemplate.Set(const_cast<CarPreset*>(preset));
            config->aiConfig.MaxSpeed = 20.0f;  // slow, so they stay about where they were put
            config->aiConfig.MinSpeed = 10.0f;
            configs.push_back(engine::Resources::Add(name, std::move(config)));
        }
        auto traffic = std::make_unique<K::TrackTraffic>();
        for (K::TrafficCar* c : configs) traffic->cars.emplace_back(c);
        traffic->carWeights = {1, 1};
        traffic->Derive();
        trafficAsset = engine::Resources::Add("Traffic/Test", std::move(traffic));
        density.baseSpacing = 20.0f;

        auto& poolObject = engine::GameObject::Create("Traffic");
        pool = &poolObject.AddComponent<K::TrafficPool>();
        pool->min = 1;
        pool->size = 4;
        randomizer = &poolObject.AddComponent<K::TrafficRandomizer>();
        randomizer->traffic = trafficAsset;
        randomizer->density = &density;
        randomizer->pool = pool;
        randomizer->Seed(7);

        auto& player = engine::GameObject::Create("Player");
        playerCar = &player.AddComponent<::CarController>();
        playerCar->SetEnabled(false);  // a stand-in: only its speed and tracker are read
        progress = &player.AddComponent<ScriptedProgress>();

        auto& spawnerObject = engine::GameObject::Create("Spawning");
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.AddComponent<K::Spawning>();
        spawner->track = road.track;
        spawner->randomizer = randomizer;
        spawner->viewDistanceAhead = 150.0f;
        spawner->viewDistanceBehind = 30.0f;
        spawner->despawnDistanceAhead = 400.0f;
        spawner->despawnDistanceBehind = 120.0f;
        spawner->speedMultiplier = 1.0f;
        spawner->despawnTimeout = 2.0f;
    }
    void TearDown() override {
        CarBuilder::SetLookBuilder(nullptr);
        engine::Resources::UnloadAll();
    }

    void StartRace(int maxCars) {
        WorldLoading::Current().MaxTrafficCars = maxCars;
        randomizer->FillPool();
        spawner->Init(*playerCar);
    }

    std::vector<K::AI::TrafficDriver*> LiveDrivers() const {
        std::vector<K::AI::TrafficDriver*> out;
        for (auto& d : spawner->trafficDrivers)
            if (d) out.push_back(d.get());
        return out;
    }

    RoadFixture road;
    const CarPreset* preset = nullptr;
    std::vector<K::TrafficCar*> configs;
    K::TrackTraffic* trafficAsset = nullptr;
    K::TrafficDensity density;
    K::TrafficPool* pool = nullptr;
    K::TrafficRandomizer* randomizer = nullptr;
    ::CarController* playerCar = nullptr;
    ScriptedProgress* progress = nullptr;
    K::Spawning* spawner = nullptr;
};

// ---- The pool ----

TEST_F(TrafficRoad, PoolNamesGroupsAndCarsAndDoublesAnEmptyGroup) {
    randomizer->FillPool();
    ASSERT_EQ(pool->groups.size(), 2u);
    EXPECT_EQ(pool->groups[0]->name(), "Van");
    EXPECT_EQ(pool->groups[1]->name(), "Van2");
    // Four cars shared out by equal weights: two each.
    EXPECT_EQ(pool->counts, (std::vector<int>{2, 2}));
    engine::Transform& van = pool->groups[0]->transform();
    ASSERT_EQ(van.childCount(), 2);
    EXPECT_EQ(van.GetChild(0)->gameObject().name(), "Van#1");
    EXPECT_EQ(van.GetChild(1)->gameObject().name(), "Van#2");
    EXPECT_FALSE(van.GetChild(0)->gameObject().activeSelf());

    // Taking cars out empties the group; the next Get doubles it, numbering on.
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* car = pool->Get(*configs[0]);
        ASSERT_NE(car, nullptr);
        car->transform().SetParent(nullptr);
        taken.push_back(car);
    }
    EXPECT_EQ(pool->counts[0], 4);
    EXPECT_EQ(taken[2]->name(), "Van#3");
    EXPECT_EQ(van.childCount(), 1);

    // "Van2#1" goes home to Van2, not to Van, whose name it begins with.
    engine::GameObject* other = pool->Get(*configs[1]);
    ASSERT_NE(other, nullptr);
    other->transform().SetParent(nullptr);
    EXPECT_TRUE(pool->Back(*other));
    EXPECT_EQ(other->transform().parent(), &pool->groups[1]->transform());
    EXPECT_TRUE(pool->Back(*taken[0]));
    EXPECT_EQ(taken[0]->transform().parent(), &van);
    engine::GameObject& stranger = engine::GameObject::Create("Bus#1");
    EXPECT_FALSE(pool->Back(stranger));
}

TEST_F(TrafficRoad, AGroupThatNeverHadACarMakesOneWhenAsked) {
    pool->min = 0;
    pool->size = 0;
    randomizer->FillPool();
    EXPECT_EQ(pool->counts, (std::vector<int>{0, 0}));
    engine::GameObject* car = pool->Get(*configs[1]);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Van2#1");
    EXPECT_EQ(pool->counts[1], 1);
}

TEST_F(TrafficRoad, AHandedOutCarHasItsCollisionFlagClearedAndItsDriverEnabled) {
    randomizer->FillPool();
    engine::GameObject* car = randomizer->Next(*configs[0]);
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<K::AI::TrafficDriver>();
    ASSERT_NE(driver, nullptr);
    driver->inCollision = true;
    driver->SetEnabled(false);
    car->AddComponent<K::AI::HandbrakeDriver>();
    ASSERT_TRUE(pool->Back(*car));
    engine::GameObject* again = randomizer->Next(*configs[0]);
    ASSERT_EQ(again, car);
    EXPECT_FALSE(driver->inCollision);
    EXPECT_TRUE(driver->enabled());
    EXPECT_FALSE(car->GetComponent<K::AI::HandbrakeDriver>()->enabled());
}

// ---- Borders ----

TEST(TrafficBorders, BeyondMeansFurtherAlongTheRoad) {
    // A border across a road running along +z; its normal points right of travel (+x).
    K::TrackPosition border;
    border.coords = Vector3(0.0f, 0.0f, 100.0f);
    border.normal = Vector3(1.0f, 0.0f, 0.0f);
    struct Case {
        Vector3 point;
        bool beyond, atOrBeyond;
    };
    const Case cases[] = {
        {{0, 0, 101}, true, true},      // a metre ahead
        {{0, 0, 99}, false, false},     // a metre behind
        {{-5, 0, 100.5f}, true, true},  // on the opposite lanes, just ahead
        {{5, 0, 99.5f}, false, false},  // on the forward lanes, just behind
        {{5, 0, 100}, false, true},     // on the border line itself
        {{0, 3, 101}, true, true},      // height does not matter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(K::Spawning::IsBeyond(c.point, border), c.beyond) << c.point.x << "," << c.point.z;
        EXPECT_EQ(K::Spawning::IsAtOrBeyond(c.point, border), c.atOrBeyond) << c.point.x << "," << c.point.z;
    }
}

TEST_F(TrafficRoad, CarsAreClassedByBlockAndBySideOnBorderBlocks) {
    struct Case {
        float viewAhead, despawnAhead;
        int block;
        float z;
        TrafficDistance expected;
    };
    // Player at 450 m: view behind at 420 (block 4), despawn behind at 330 (block 3). The ahead
    // borders differ per row; blocks are 100 m long.
    const Case cases[] = {
        {130, 300, 5, 500, TrafficDistance::InView},        // between the view borders
        {130, 300, 6, 650, TrafficDistance::OutOfView},     // between view and despawn ahead
        {130, 300, 5, 579, TrafficDistance::InView},        // view-ahead block, short of it
        {130, 300, 5, 581, TrafficDistance::OutOfView},     // view-ahead block, past it
        {130, 300, 4, 421, TrafficDistance::InView},        // view-behind block, ahead of it
        {130, 300, 4, 419, TrafficDistance::OutOfView},     // view-behind block, behind it
        {130, 300, 7, 749, TrafficDistance::OutOfView},     // despawn-ahead block, short of it
        {130, 300, 7, 750, TrafficDistance::ForceDespawn},  // on the despawn border itself
        {130, 300, 7, 760, TrafficDistance::ForceDespawn},  // past it
        {130, 300, 8, 850, TrafficDistance::ForceDespawn},  // a block further
        {130, 300, 3, 331, TrafficDistance::OutOfView},     // despawn-behind block, ahead of it
        {130, 300, 3, 329, TrafficDistance::ForceDespawn},  // behind it
        {130, 300, 2, 250, TrafficDistance::ForceDespawn},  // a block further back
        {130, 140, 5, 575, TrafficDistance::InView},        // view and despawn ahead share a block
        {130, 140, 5, 585, TrafficDistance::OutOfView},     // between the two
        {130, 140, 5, 595, TrafficDistance::ForceDespawn},  // past both
        {10, 300, 4, 455, TrafficDistance::InView},         // view ahead and behind share block 4
        {10, 300, 4, 465, TrafficDistance::OutOfView},      // past the view ahead
        {10, 300, 4, 415, TrafficDistance::OutOfView},      // behind the view behind
    };
    for (const Case& c : cases) {
        spawner->viewDistanceAhead = c.viewAhead;
        spawner->despawnDistanceAhead = c.despawnAhead;
        spawner->despawnDistanceBehind = 120.0f;
        spawner->ComputeBorders(450.0f);
        K::TrackPosition car;
        car.block = c.block;
        car.coords = Vector3(1.75f, 0.0f, c.z);
        EXPECT_EQ(spawner->GetPlayerDistance(car, car.coords), c.expected)
            << "view ahead " << c.viewAhead << ", despawn ahead " << c.despawnAhead << ", block " << c.block
            << " at " << c.z;
    }
}

TEST_F(TrafficRoad, ACarInAFallZoneGoesWhateverItsBlock) {
    auto& zone = engine::GameObject::Create("Fall zone");
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter(Vector3(30.0f, 0.0f, 500.0f));
    trigger.SetSize(Vector3(20.0f, 10.0f, 20.0f));
    auto& volume = zone.AddComponent<K::OutOfBounds>();
    volume.trigger = &trigger;
    spawner->bounds.emplace_back(&volume);
    spawner->ComputeBorders(450.0f);
    K::TrackPosition car;
    car.block = 5;
    car.coords = Vector3(1.75f, 0.0f, 500.0f);
    EXPECT_EQ(spawner->GetPlayerDistance(car, car.coords), TrafficDistance::InView);
    EXPECT_EQ(spawner->GetPlayerDistance(car, Vector3(30.0f, 0.0f, 500.0f)), TrafficDistance::ForceDespawn);
}

// ---- Spawning ----

TEST_F(TrafficRoad, NoTrafficLevelKeepsTheSpawnerOff) {
    StartRace(0);
    road.engine.StepSeconds(2.0f);
    EXPECT_FALSE(spawner->enabled());
    EXPECT_EQ(spawner->spawned, 0);
    EXPECT_EQ(spawner->transform().childCount(), 0);
}

TEST_F(TrafficRoad, TheFirstCarDrivesForwardBeyondTheViewAndBlocksTheNextWhileItWaits) {
    // Seeds decide lanes and directions; the first car is always forward.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        randomizer->Seed(seed);
        StartRace(5);
        road.engine.StepFrames(2);
        ASSERT_EQ(spawner->spawned, 1) << seed;
        K::AI::TrafficDriver* first = LiveDrivers().at(0);
        EXPECT_FALSE(first->opposite) << seed;
        // Put down the spacing beyond the view ahead: out of view and waiting there.
        EXPECT_NEAR(first->controller->transform().position().z, 170.0f, 1.0f) << seed;
        EXPECT_EQ(spawner->trafficDistances[0], TrafficDistance::OutOfView);
        // Parked there, however long it waits, nothing else comes.
        K::Spawning::StopCar(first->gameObject());
        road.engine.StepSeconds(3.0f);
        EXPECT_EQ(spawner->spawned, 1) << seed;
        spawner->ResetTraffic();
        EXPECT_EQ(spawner->Alive(), 0);
        spawner->spawned = 0;
    }
}

TEST_F(TrafficRoad, TheCapHoldsWhenCarsSpawnInsideTheView) {
    // A negative spacing puts cars inside the view, where they do not hold the next one back.
    density.baseSpacing = -60.0f;
    StartRace(2);
    for (int frame = 0; frame < 100; ++frame) {
        road.engine.Step();
        ASSERT_LE(spawner->Alive(), 2);
    }
    EXPECT_EQ(spawner->Alive(), 2);
    EXPECT_EQ(spawner->aliveMax, 2);
    // What the race's results read.
    const TrafficStatistics& counts = *spawner;
    EXPECT_EQ(counts.TrafficAlive(), 2);
    EXPECT_EQ(counts.TrafficAliveMax(), 2);
    EXPECT_GE(counts.TrafficSpawned(), 2);
    EXPECT_EQ(counts.PoolInstances(), pool->Instances());
    EXPECT_GE(counts.PoolInstances(), 4);
    // Both directions turn up once the first car is down.
    std::set<bool> directions;
    for (int round = 0; round < 10; ++round) {
        spawner->ResetTraffic();
        road.engine.StepFrames(3);
        for (K::AI::TrafficDriver* d : LiveDrivers()) directions.insert(d->opposite);
    }
    EXPECT_EQ(directions.size(), 2u);
}

TEST_F(TrafficRoad, NothingSpawnsWhenTheSpawnPointLiesBeyondTheDespawnBorder) {
    StartRace(5);
    playerCar->CurrentSpeed = 500.0f / 3.6f;  // 500 km/h × 1 m per km/h > 400 m
    road.engine.StepFrames(10);
    EXPECT_EQ(spawner->spawned, 0);
    playerCar->CurrentSpeed = 0.0f;
    road.engine.StepFrames(2);
    EXPECT_EQ(spawner->spawned, 1);
}

TEST_F(TrafficRoad, SpawningStopsOnceTheViewAheadPassesTheEnd) {
    progress->distance = road.track->Length - 100.0f;  // the view ahead 50 m past the end
    StartRace(5);
    road.engine.StepFrames(10);
    EXPECT_EQ(spawner->spawned, 0);
    progress->distance = road.track->Length - 400.0f;
    road.engine.StepFrames(2);
    EXPECT_EQ(spawner->spawned, 1);
}

TEST_F(TrafficRoad, ACarOutOfViewIsGivenItsTimeoutOfGameTimeFrozenInPause) {
    density.baseSpacing = -100.0f;  // the first car 50 m ahead, in view
    StartRace(1);
    road.engine.StepFrames(2);
    ASSERT_EQ(spawner->Alive(), 1);
    EXPECT_EQ(spawner->trafficDistances[0], TrafficDistance::InView);
    engine::GameObject* car = spawner->trafficCars[0].get();
    K::Spawning::StopCar(*car);  // parked

    // The player moves on: the car drops behind the view, short of the despawn border.
    progress->distance = 150.0f;
    road.engine.StepFrames(1);
    ASSERT_EQ(spawner->trafficDistances[0], TrafficDistance::OutOfView);
    // Started at the timeout; this frame's time already counted off.
    EXPECT_NEAR(spawner->trafficTimeouts[0], 2.0f - engine::Time::deltaTime(), 1e-5f);

    // Paused: game time stands still, the countdown with it.
    engine::Time::SetTimeScale(0.0f);
    road.engine.StepFrames(300);
    EXPECT_EQ(spawner->trafficCars[0].get(), car);
    engine::Time::SetTimeScale(1.0f);

    // Back in view before the time is up: the countdown is cleared and the car lives on.
    road.engine.StepSeconds(1.0f);
    progress->distance = 0.0f;
    road.engine.StepFrames(1);
    EXPECT_EQ(spawner->trafficTimeouts[0], 0.0f);
    road.engine.StepSeconds(3.0f);
    EXPECT_EQ(spawner->trafficCars[0].get(), car);

    // Out of view again for the whole timeout: returned to the pool.
    progress->distance = 150.0f;
    road.engine.StepSeconds(1.9f);
    EXPECT_EQ(spawner->trafficCars[0].get(), car);
    road.engine.StepSeconds(0.2f);
    EXPECT_NE(spawner->trafficCars[0].get(), car);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(car->transform().parent()->gameObject().name().rfind("Van", 0), 0u);
}

TEST_F(TrafficRoad, ACarBeyondADespawnBorderGoesAtOnce) {
    density.baseSpacing = -100.0f;
    StartRace(1);
    road.engine.StepFrames(2);
    ASSERT_EQ(spawner->Alive(), 1);
    engine::GameObject* car = spawner->trafficCars[0].get();
    progress->distance = 400.0f;  // the car 350 m behind: past the despawn border behind
    road.engine.StepFrames(1);
    EXPECT_NE(spawner->trafficCars[0].get(), car);
    EXPECT_FALSE(car->activeSelf());
}

TEST_F(TrafficRoad, StoppingKeepsCarsInViewOnTheHandbrakeAndRemovesTheRest) {
    density.baseSpacing = -60.0f;
    StartRace(2);
    road.engine.StepFrames(20);
    ASSERT_EQ(spawner->Alive(), 2);
    // Make the second one out of view.
    spawner->trafficDistances[1] = TrafficDistance::OutOfView;
    engine::GameObject* kept = spawner->trafficCars[0].get();
    engine::GameObject* gone = spawner->trafficCars[1].get();
    spawner->StopTraffic();
    EXPECT_FALSE(spawner->enabled());
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_FALSE(kept->GetComponent<K::AI::TrafficDriver>()->enabled());
    auto* handbrake = kept->GetComponent<K::AI::HandbrakeDriver>();
    ASSERT_NE(handbrake, nullptr);
    EXPECT_TRUE(handbrake->enabled());
    EXPECT_FALSE(gone->activeSelf());
    spawner->ResetTraffic();
    EXPECT_EQ(spawner->Alive(), 0);
    spawner->StartTraffic();
    EXPECT_TRUE(spawner->enabled());
}

// ---- The traffic driver ----

class TrafficDriving : public TrafficRoad {
protected:
    void SetUp() override {
        TrafficRoad::SetUp();
        // Block 1 (100 to 200 m) is limited to 60 km/h.
        road.track->blocks[1]->applySpeedLimit = true;
        road.track->blocks[1]->maxTrafficSpeed = 60.0f;
        road.track->blocks[2]->applySpeedLimit = true;
        road.track->blocks[2]->maxTrafficSpeed = 60.0f;
        car = &CarBuilder::BuildCar(*preset, CarPose{});
        controller = car->GetComponent<::CarController>();
        driver = &car->AddComponent<K::AI::TrafficDriver>();
    }
    // The car standing on forward lane 1 at lane distance d, facing along the road (or `yaw`
    // degrees off it).
    void PlaceAt(float d, float yaw = 0.0f) {
        driver->Init(*road.track, *controller, d, 1, false);
        controller->transform().SetPositionAndRotation(driver->position.coords,
                                                       engine::Quat::Euler(0.0f, yaw, 0.0f));
    }
    engine::GameObject* car = nullptr;
    ::CarController* controller = nullptr;
    K::AI::TrafficDriver* driver = nullptr;
};

TEST_F(TrafficDriving, SpeedBoundsFollowTheLimitsAhead) {
    struct Case {
        float distance;  // lane distance of the car; look-ahead 5 and 10 m at standstill
        float minSpeed;
        float maxAllowed, minAllowed, ahead;
        bool onLimit;
    };
    const Case cases[] = {
        {150, 80, 60, 60, 60, true},    // both points limited to 60, MinSpeed 80
        {92, 40, 130, 40, 130, true},   // one point limited: (60 + 200) / 2
        {50, 40, 200, 40, 200, false},  // no limit ahead
    };
    for (const Case& c : cases) {
        driver->AiConfig = {};
        driver->AiConfig.MinSpeed = c.minSpeed;
        PlaceAt(c.distance);
        driver->Drive(0.02f);
        EXPECT_FLOAT_EQ(driver->maxAllowedSpeed, c.maxAllowed) << c.distance;
        EXPECT_FLOAT_EQ(driver->minAllowedSpeed, c.minAllowed) << c.distance;
        EXPECT_FLOAT_EQ(driver->aheadMaxSpeed, c.ahead) << c.distance;
        EXPECT_EQ(driver->onSpeedLimit, c.onLimit) << c.distance;
        // Straight ahead: the fastest allowed speed is wanted.
        EXPECT_FLOAT_EQ(driver->desiredSpeed, c.maxAllowed) << c.distance;
    }
}

TEST_F(TrafficDriving, ALimitOfZeroStopsTheCarWithTheBrake) {
    road.track->blocks[1]->maxTrafficSpeed = 0.0f;
    road.track->blocks[2]->maxTrafficSpeed = 0.0f;
    PlaceAt(150.0f);
    controller->CurrentSpeed = 10.0f;
    driver->Drive(0.02f);
    EXPECT_FLOAT_EQ(driver->desiredSpeed, 0.0f);
    EXPECT_TRUE(driver->brake);
    EXPECT_FLOAT_EQ(driver->vertical, -1.0f);
}

TEST_F(TrafficDriving, TheDesiredSpeedFallsToTheMinimumAtTheLookAngle) {
    driver->AiConfig.LookAngleSppedFactor = 10.0f;
    struct Case {
        float yaw, desired;
    };
    // Turned away from the target by the yaw: 0 → MaxSpeed, half the angle → halfway, beyond → MinSpeed.
    for (const Case& c : {Case{0, 200}, Case{5, 120}, Case{-5, 120}, Case{10, 40}, Case{30, 40}}) {
        PlaceAt(50.0f, c.yaw);
        driver->Drive(0.02f);
        EXPECT_NEAR(driver->desiredSpeed, c.desired, 1.0f) << c.yaw;
    }
}

TEST_F(TrafficDriving, AfterAContactItOnlyBrakes) {
    PlaceAt(50.0f);
    driver->inCollision = true;
    for (float speed : {0.0f, 10.0f, 40.0f}) {
        controller->CurrentSpeed = speed;
        driver->Drive(0.02f);
        EXPECT_FLOAT_EQ(driver->vertical, 0.0f);
        EXPECT_TRUE(driver->brake);
        EXPECT_FLOAT_EQ(driver->maxAllowedSpeed, 0.0f);
    }
    // Its place along the lane stays where it was.
    const float before = driver->distance;
    controller->transform().SetPosition(controller->transform().position() + Vector3(0, 0, 20));
    driver->TrackLane();
    EXPECT_FLOAT_EQ(driver->distance, before);
}

TEST_F(TrafficDriving, AnyContactSetsTheFlagUntilThePoolHandsTheCarOut) {
    PlaceAt(50.0f);
    engine::Collision contact;
    controller->CollisionAction.Invoke(*controller, contact);
    EXPECT_TRUE(driver->inCollision);
    driver->PoolReset();
    EXPECT_FALSE(driver->inCollision);
}

TEST_F(TrafficDriving, SteeringChangesAtMostItsRatePerStep) {
    driver->AiConfig.SetSteerAngleSensitivity = 0.5f;
    PlaceAt(50.0f, 40.0f);  // the target far to the left
    float last = driver->horizontal;
    for (int i = 0; i < 10; ++i) {
        driver->Drive(0.02f);
        EXPECT_LE(std::abs(driver->horizontal - last), 0.5f * 0.02f + 1e-6f);
        last = driver->horizontal;
    }
    EXPECT_LT(driver->horizontal, 0.0f);
}

TEST_F(TrafficDriving, HeldAgainstAnObstacleItReversesWithMirroredInputs) {
    driver->AiConfig.ReverceWaitTime = 0.09f;
    driver->AiConfig.ReverceTime = 0.05f;
    PlaceAt(50.0f, 10.0f);
    controller->CurrentSpeed = 0.0f;
    for (int i = 0; i < 4; ++i) driver->Drive(0.02f);
    EXPECT_FALSE(driver->reverse);
    const float steer = driver->horizontal;
    driver->Drive(0.02f);  // 0.1 s stuck, past the 0.09 s wait
    ASSERT_TRUE(driver->reverse);
    EXPECT_LT(driver->vertical, 0.0f);
    // The target lies to the left: it steered left, and backs out steering right.
    EXPECT_LT(steer, 0.0f);
    EXPECT_GT(driver->horizontal, 0.0f);
    // Reversing keeps those inputs for ReverceTime, then drives forward again.
    const float h = driver->horizontal, v = driver->vertical;
    for (int i = 0; i < 3; ++i) {
        driver->Drive(0.02f);
        EXPECT_TRUE(driver->reverse);
        EXPECT_FLOAT_EQ(driver->horizontal, h);
        EXPECT_FLOAT_EQ(driver->vertical, v);
    }
    driver->Drive(0.02f);
    EXPECT_FALSE(driver->reverse);
    // Moving is never stuck.
    controller->CurrentSpeed = 5.0f;
    driver->reverseTimer = 0.05f;
    driver->Drive(0.02f);
    EXPECT_FLOAT_EQ(driver->reverseTimer, 0.0f);
}

}  // namespace
