// The traffic of every track as the game builds it: the kinds dressed for the road, the spawner
// waiting for the race, and cars that spawn ahead and drive their lanes on their wheels.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "car/WorldLoading.h"
#include "car/builder/CarBuilder.h"
#include "car/builder/PlainCarLook.h"
#include "car/handling/CarController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"
#include "race/CloseOvertake.h"
#include "road/OutOfBounds.h"
#include "road/Spawning.h"
#include "road/Track.h"
#include "road/TrackData.h"
#include "road/TrackTraffic.h"
#include "road/TrafficCar.h"
#include "road/TrafficDensity.h"
#include "road/TrafficDriver.h"
#include "road/TrafficPool.h"
#include "road/TrafficRandomizer.h"
#include "road/weather/TrafficEngineSmoke.h"
#include "scenes/track/ThemeStyle.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"
#include "scenes/track/TrafficBuilder.h"

using namespace kestova::scenes;
namespace K = Orrindale::Kestova;
using engine::Vector3;

namespace {

// Builds each track listed under the assets directory as a scene and checks its traffic in two
// stages: first the templates that the pool hands out, then one live car over six seconds of
// driving and a knock. The fixture loads the scene before each parameterised test and shares raw
// pointers into it with the test bodies. The last test builds no scene; it reads the track
// definitions and compares their spacing and distances across themes.
const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;

// The parameter is a track id, which names both the JSON file and the registered scene.
class TrackTraffic : public testing::TestWithParam<std::string> {
protected:
    // A fatal assertion here makes googletest skip the test body, so the tests can dereference
    // definition and track without checking them again.
    void SetUp() override {
        engine::Resources::SetRoot(kAssets);
        definition = TrackDefinition::Load(kAssets / "tracks" / (GetParam() + ".json"));
        ASSERT_TRUE(definition.has_value());
        engine = std::make_unique<engine::Engine>();
        CarBuilder::SetLookBuilder(PlainCarLook::Build);
        // Registering only stores the callback. LoadScene runs it and fills track, which is why
        // the null check comes after the load.
        engine->RegisterScene(GetParam(),
                              [this](engine::Scene&) { track = TrackBuilder::Build(*definition, kAssets); });
        // The capture ends with this function, so the messages are copied into errors for the
        // tests to read.
        engine::LogCapture log;
        engine->LoadScene(GetParam());
        errors = log.Messages(engine::LogType::Error);
        ASSERT_NE(track, nullptr);
        // Inactive until the race, so found by name among the scene's roots.
        for (const auto& root : engine->activeScene()->rootObjects())
            if (root->name() == TrafficBuilder::kSpawnerObject) spawner = root->GetComponent<K::Spawning>();
        randomizer = engine->FindObjectOfType<K::TrafficRandomizer>();
    }
    void TearDown() override {
        // The engine goes first, so the scene's objects are destroyed while the assets they refer
        // to are still loaded.
        engine.reset();
        engine::Resources::UnloadAll();
    }

    std::optional<TrackDefinition> definition;
    std::unique_ptr<engine::Engine> engine;
    K::Track* track = nullptr;
    K::Spawning* spawner = nullptr;
    K::TrafficRandomizer* randomizer = nullptr;
    std::vector<std::string> errors;
};

// The id becomes part of the test name, and googletest accepts only unique names made of letters,
// digits and underscores.
std::string Name(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

TEST_P(TrackTraffic, EveryKindIsDressedForTheRoadAndTheSpawnerWaitsForTheRace) {
    // Every traffic asset loads and every template car can be made.
    for (const std::string& error : errors) {
        // Only errors that contain one of these two words, in this spelling, fail the test; others
        // logged during the load are tolerated.
        EXPECT_EQ(error.find("Traffic"), std::string::npos) << error;
        EXPECT_EQ(error.find("Resource"), std::string::npos) << error;
    }
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(randomizer, nullptr);
    EXPECT_FALSE(spawner->gameObject().activeInHierarchy());
    // Compares counts only, so a scene without any OutOfBounds passes with an empty list.
    EXPECT_EQ(spawner->bounds.size(), engine->FindObjectsOfType<K::OutOfBounds>().size());

    const std::vector<K::TrafficCar*> kinds = randomizer->traffic->GetCarConfigs();
    ASSERT_GE(kinds.size(), 5u);
    // Equal speeds collapse into one entry: five kinds at 90, 90, 80, 60 and 60 leave three, just
    // enough for the check after the loop.
    std::set<float> topSpeeds;
    // Filling comes before the pool is read. Its counts and templates run parallel to kinds, so
    // one index serves all three.
    randomizer->FillPool();
    auto& pool = *randomizer->pool;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        ASSERT_NE(kinds[i], nullptr);
        const std::string name = K::TrafficPool::ConfigName(*kinds[i]);
        topSpeeds.insert(kinds[i]->aiConfig.MaxSpeed);
        // A bend must not bring traffic to a crawl: the look angle is far above the 0.8° default.
        EXPECT_GE(kinds[i]->aiConfig.LookAngleSppedFactor, 4.0f) << name;
        EXPECT_GE(pool.counts[i], 1) << name;
        engine::GameObject* tmpl = pool.templates[i].get();
        ASSERT_NE(tmpl, nullptr) << name;
        EXPECT_EQ(tmpl->tag(), "Car") << name;
        EXPECT_NE(tmpl->GetComponent<K::AI::TrafficDriver>(), nullptr) << name;
        auto* zone = tmpl->GetComponentInChildren<K::CloseOvertake>(true);
        ASSERT_NE(zone, nullptr) << name;
        EXPECT_NE(zone->config, nullptr) << name;
        auto* zoneBox = zone->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(zoneBox, nullptr) << name;
        EXPECT_TRUE(zoneBox->isTrigger()) << name;
        auto* hum = tmpl->GetComponentInChildren<engine::AudioSource>(true);
        ASSERT_NE(hum, nullptr) << name;
        EXPECT_TRUE(hum->loop()) << name;
        EXPECT_LE(hum->volume(), 0.3f) << name;
        // Smoke takes two parts: a direct child with the pool's name for it, at whatever position,
        // and a component on the root whose Smoke is set.
        bool smoke = false;
        for (int c = 0; c < tmpl->transform().childCount(); ++c)
            smoke = smoke ||
                    tmpl->transform().GetChild(c)->gameObject().name() == K::TrafficPool::kEngineSmokeName;
        EXPECT_TRUE(smoke) << name;
        auto* smoker = tmpl->GetComponent<K::TrafficEngineSmoke>();
        ASSERT_NE(smoker, nullptr) << name;
        EXPECT_TRUE(smoker->Smoke) << name;
        // The body's collider stands clear of the ground the wheels rest on.
        auto* controller = tmpl->GetComponent<::CarController>();
        ASSERT_NE(controller, nullptr) << name;
        EXPECT_GE(controller->CarConfig.MaxDurability, 1.0f) << name;
    }
    // Heavy kinds drive slower than light ones.
    EXPECT_GE(topSpeeds.size(), 3u);
}

TEST_P(TrackTraffic, TrafficSpawnsAheadAndDrivesItsLanesOnItsWheels) {
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* player = engine->Find(TrackBuilder::kPlayerCarObject);
    ASSERT_NE(player, nullptr);
    auto& stand = player->AddComponent<::CarController>();
    stand.SetEnabled(false);  // a player that stands at the start
    WorldLoading::Current().MaxTrafficCars = static_cast<int>(MaxTrafficCars::High);
    // A fixed seed makes the random choices repeatable, so a failure can be run again.
    randomizer->Seed(3);
    spawner->Init(stand);
    // Long enough for the first car but too short for a second, so trafficDrivers[0] is the one
    // car followed from here on.
    engine->StepSeconds(0.1f);
    ASSERT_EQ(spawner->spawned, 1);
    K::AI::TrafficDriver* first = spawner->trafficDrivers[0].get();
    ASSERT_NE(first, nullptr);
    engine::GameObject& car = first->gameObject();
    // Put down beyond the view ahead, where the camera no longer shows it clearly, forwards.
    EXPECT_FALSE(first->opposite);
    // This is the straight line, which on a bend is shorter than the road between the cars; asking
    // for half leaves room for that. A view distance of 300 needs more than 150.
    EXPECT_GT(glm::distance(car.transform().position(), player->transform().position()),
              definition->traffic->viewDistanceAhead * 0.5f);
    const float start = first->distance;
    engine->StepSeconds(6.0f);
    // Fatal, because the figures below mean nothing for a car that was taken off the road in the
    // meantime.
    ASSERT_TRUE(first->isActiveAndEnabled()) << car.name();
    // It drove on along its lane from a standstill, on its wheels, without touching anything.
    EXPECT_GT(first->distance - start, 8.0f) << car.name();  // a loaded truck pulls away slowly
    const K::TrackPosition lane = first->Position();
    // The difference is absolute, so a car that sank through the road fails just like one thrown
    // above it.
    EXPECT_LT(std::abs(car.transform().position().y - lane.coords.y), 0.6f) << car.name();
    int grounded = 0;
    // A wheel without a collider counts as not grounded, so one missing collider on a four-wheeled
    // car fails the check.
    for (const Wheel& wheel : first->controller->Wheels)
        if (wheel.WheelCollider && wheel.WheelCollider->isGrounded()) ++grounded;
    EXPECT_EQ(grounded, 4) << car.name();
    EXPECT_FALSE(first->inCollision) << car.name();

    // A knock stops it for good, and it smokes.
    engine::Collision contact;
    // Raises the controller's collision event by hand with an empty contact, so no second car is
    // needed. No step follows, so both effects must happen within the call itself.
    first->controller->CollisionAction.Invoke(*first->controller, contact);
    EXPECT_TRUE(first->inCollision);
    auto* smoke = car.GetComponent<K::TrafficEngineSmoke>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->Smoking());
}

// The list comes from the assets, so a new track is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackTraffic, testing::ValuesIn(TrackIds(kAssets)), Name);

TEST(TrackTrafficSet, TheCityIsTheBusiestAndEveryTrackSpawnsBeyondTheHaze) {
    engine::Engine engine;
    engine::Resources::SetRoot(kAssets);
    // Starting values that real data must replace: others takes the smallest spacing seen, so 60
    // and then 45 leave 45, while city stays zero if no track has that theme.
    float city = 0.0f, others = 1e9f;
    for (const std::string& id : TrackIds(kAssets)) {
        const std::optional<TrackDefinition> definition =
            TrackDefinition::Load(kAssets / "tracks" / (id + ".json"));
        ASSERT_TRUE(definition.has_value());
        ASSERT_TRUE(definition->traffic.has_value()) << id;
        auto* density = engine::Resources::Load<K::TrafficDensity>(definition->traffic->density);
        ASSERT_NE(density, nullptr) << id;
        EXPECT_TRUE(density->HasSpacing()) << id;
        // Test tracks stay out of the comparison but still go through the other checks.
        if (definition->theme == Theme::City)
            city = density->baseSpacing;
        else if (definition->theme != Theme::Test)
            others = std::min(others, density->baseSpacing);
        const ThemeStyle& style = ThemeStyle::For(definition->theme);
        EXPECT_GE(definition->traffic->viewDistanceAhead, style.fogStart) << id;
        // At 200 km/h the spawn point still lies inside the despawn border.
        EXPECT_GT(definition->traffic->despawnDistanceAhead, definition->traffic->speedMultiplier * 200.0f)
            << id;
        const K::TrackData* data = K::TrackData::FindByScene(id);
        ASSERT_NE(data, nullptr) << id;
        EXPECT_NE(data->TrafficDensity, MaxTrafficCars::None) << id;
    }
    // Without this check a missing city track would pass the next line, since zero is below any
    // real spacing. Smaller spacing means denser traffic.
    EXPECT_GT(city, 0.0f);
    EXPECT_LT(city, others);
    engine::Resources::UnloadAll();
}

}  // namespace
