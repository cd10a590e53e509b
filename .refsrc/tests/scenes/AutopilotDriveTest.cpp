// The autopilot drives the real scenes headless, as `kestova --autopilot` does: on the proving
// ground every car is thrown into a slide and held there; on the test track the car races from
// the start to the finish, which fires once, drifting its bends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "car/RaceLink.h"
#include "car/WaypointCircuit.h"
#include "car/autopilot/Autopilot.h"
#include "car/definition/DataCarPreset.h"
#include "car/handling/CarController.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "race/PositioningCar.h"
#include "scenes/CarCatalog.h"
#include "scenes/DirectStart.h"
#include "scenes/ProvingGround.h"
#include "scenes/SceneRegistry.h"

using namespace kestova::scenes;

namespace {

// A headless game with every scene registered and the player's car driving itself.
class AutopilotDrive : public testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        RegisterAll(engine);
        DirectStart::Current().autopilot = true;
    }

    CarController* Load(const std::string& scene, int carId) {
        DirectStart::Current().carId = carId;
        engine.LoadScene(scene);
        Autopilot* pilot = engine.FindObjectOfType<Autopilot>();
        if (pilot == nullptr) return nullptr;
        return pilot->gameObject().GetComponent<CarController>();
    }

    engine::Engine engine;
};

// The longest unbroken time the slide angle stayed within [low, high] degrees above minKmh.
struct SlideHold {
    float best = 0.0f;
    float current = 0.0f;
    float speedAtBest = 0.0f;
    std::vector<float> angles;  // over the best stretch
    std::vector<float> run;
    void Add(const CarController& car, float dt, float low, float high, float minKmh) {
        const float angle = std::fabs(car.VelocityAngle);
        if (angle >= low && angle <= high && car.SpeedInHour() > minKmh) {
            current += dt;
            run.push_back(angle);
            if (current > best) {
                best = current;
                speedAtBest = car.SpeedInHour();
                angles = run;
            }
        } else {
            current = 0.0f;
            run.clear();
        }
    }
    float MeanAngle() const {
        if (angles.empty()) return 0.0f;
        float sum = 0.0f;
        for (float a : angles) sum += a;
        return sum / static_cast<float>(angles.size());
    }
};

// Read from the files themselves: the table is made before any test sets the resources up.
std::vector<int> CarIds() {
    std::vector<int> ids;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KESTOVA_ASSETS_DIR) / "cars")) {
        std::ifstream in(entry.path());
        ids.push_back(nlohmann::json::parse(in).at("m_Id").get<int>());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class DriftHold : public AutopilotDrive, public testing::WithParamInterface<int> {};

}  // namespace

TEST_P(DriftHold, HoldsTwentyToSixtyDegreesForFiveSecondsAboveFortyKmh) {
    CarController* car = Load(ProvingGround::kSceneName, GetParam());
    ASSERT_NE(car, nullptr);
    SlideHold hold;
    const float dt = engine.config().simulatedFrameDelta;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine.Step();
        hold.Add(*car, dt, 20.0f, 60.0f, 40.0f);
    }
    const std::string caption = CarCatalog::Find(std::to_string(GetParam()))->CarCaption();
    RecordProperty("held_seconds", fmt::format("{:.2f}", hold.best));
    RecordProperty("mean_angle", fmt::format("{:.1f}", hold.MeanAngle()));
    std::printf("%s: held %.2f s, mean slide angle %.1f deg, %.0f km/h\n", caption.c_str(), hold.best,
                hold.MeanAngle(), hold.speedAtBest);
    EXPECT_GE(hold.best, 5.0f) << caption;
    // The car is still on the pad: the slide circles instead of running off.
    const engine::Vector3 at = car->transform().position();
    EXPECT_LT(std::max(std::fabs(at.x), std::fabs(at.z)), ProvingGround::kPadSize * 0.5f) << caption;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, DriftHold, testing::ValuesIn(CarIds()),
                         [](const testing::TestParamInfo<int>& info) {
                             return fmt::format("car{}", info.param);
                         });

class TestTrackRace : public AutopilotDrive, public testing::WithParamInterface<int> {};

TEST_P(TestTrackRace, RacesFromTheStartToTheFinishWhichFiresOnce) {
    int completions = 0;
    std::string level;
    engine::Analytics::SetReceiver(
        [&](std::string_view name, const engine::Analytics::Parameters& parameters) {
            if (name != "LevelComplete") return;
            ++completions;
            for (const auto& [key, value] : parameters)
                if (key == "LevelName") level = value;
        });
    CarController* car = Load("test_track", GetParam());
    ASSERT_NE(car, nullptr);
    // The scene's stand-in race goes on answering; this one also counts the falls off the road.
    struct CountingRace : RaceLink {
        explicit CountingRace(RaceLink& direct) : direct(direct) {}
        std::optional<CarMotion> PlayerCarMotion() const override { return direct.PlayerCarMotion(); }
        int RaceCarId() const override { return direct.RaceCarId(); }
        void PlayerOutOfBounds() override { ++falls; }
        RaceLink& direct;
        int falls = 0;
    };
    ASSERT_NE(RaceLink::Current(), nullptr);
    auto race = std::make_shared<CountingRace>(*RaceLink::Current());
    engine.Services().Provide<RaceLink>(race);
    const int& outOfBounds = race->falls;
    PositioningCar* progress = car->gameObject().GetComponent<PositioningCar>();
    ASSERT_NE(progress, nullptr);
    Autopilot* pilot = car->gameObject().GetComponent<Autopilot>();

    float maxKmh = 0.0f;
    float finishedAt = -1.0f;
    int wrongWayFrames = 0;
    float worstOffLine = 0.0f;  // metres from the lane's line, across it
    // Seconds slid as a drift is scored: over 10 degrees above 20 km/h, for more than a second.
    float sliding = 0.0f, drifted = 0.0f;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        engine.Step();
        maxKmh = std::max(maxKmh, car->SpeedInHour());
        if (!progress->IsFinished && std::fabs(car->VelocityAngle) > 10.0f && car->SpeedInHour() > 20.0f) {
            sliding += engine.clock.deltaTime;
            if (sliding > 1.0f) drifted += engine.clock.deltaTime;
        } else {
            sliding = 0.0f;
        }
        // Past the finish the route wraps to its start, and the tracker with it: only the race counts.
        if (!progress->IsFinished) {
            wrongWayFrames += progress->IsWrongDirection ? 1 : 0;
            engine::Vector3 off = car->transform().position() - pilot->LinePoint(pilot->routeDistance());
            off.y = 0.0f;
            worstOffLine = std::max(worstOffLine, glm::length(off));
        }
        if (progress->IsFinished && finishedAt < 0.0f) finishedAt = static_cast<float>(engine.clock.time);
        // Keep going a while past the finish: the car stops, and nothing fires again.
        if (finishedAt >= 0.0f && engine.clock.time > finishedAt + 8.0) break;
    }
    const std::string caption = CarCatalog::Find(std::to_string(GetParam()))->CarCaption();
    std::printf(
        "%s on test_track: finished after %.1f s, top speed %.0f km/h, %.1f s drifted, at most %.2f m off "
        "the "
        "lane, stopped at %.1f km/h\n",
        caption.c_str(), finishedAt, maxKmh, drifted, worstOffLine, car->SpeedInHour());
    EXPECT_TRUE(progress->IsFinished);
    EXPECT_EQ(wrongWayFrames, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(level, "test_track");
    EXPECT_EQ(pilot->phase(), Autopilot::Phase::Stop);
    EXPECT_LT(car->SpeedInHour(), 5.0f);
    EXPECT_GT(maxKmh, 60.0f);
    // It drifts bends (lane following alone never slides 10 degrees) ...
    EXPECT_GT(drifted, 1.0f);
    // ... keeping near its lane (3.5 m wide, its line 2 m right of the centre): a slide takes a
    // bend up to a metre wider than grip.
    EXPECT_LT(worstOffLine, 3.0f);
    EXPECT_EQ(outOfBounds, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, TestTrackRace, testing::ValuesIn(CarIds()),
                         [](const testing::TestParamInfo<int>& info) {
                             return fmt::format("car{}", info.param);
                         });

// The line it drives on grip is its lane's middle, in the bends too: across every track, measured from the
// lane's own curve (the nearest point of the car's lane), never more than a little off it. Before
// the line was held it cut across the double yellow on crag_pass and half onto the sand on
// dune_highway.
TEST(AutopilotLane, HoldsTheMiddleOfItsLaneOnEveryTrack) {
    struct Case {
        const char* track;
        int carId;
    } cases[] = {{"test_track", 3}, {"crag_pass", 5}, {"dune_highway", 3}, {"harbour_avenue", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        engine::Engine run;
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        RegisterAll(run);
        DirectStart::Current().autopilot = true;
        DirectStart::Current().carId = c.carId;
        run.LoadScene(c.track);
        Autopilot* pilot = run.FindObjectOfType<Autopilot>();
        ASSERT_NE(pilot, nullptr);
        pilot->DriftInRace = false;
        auto* car = pilot->gameObject().GetComponent<CarController>();
        auto* progress = car->gameObject().GetComponent<PositioningCar>();
        WaypointCircuit& route = *pilot->Route;
        run.Step();  // it finds its lane as it starts
        const int lane = pilot->lane();
        ASSERT_EQ(lane, 1);
        float worst = 0.0f, sum = 0.0f, laneAt = 0.0f;
        int samples = 0;
        for (int frame = 0; frame < 60 * 240 && !progress->IsFinished; ++frame) {
            run.Step();
            if (frame % 10 != 0 || car->SpeedInHour() < 20.0f) continue;
            // The lane's point nearest the car, searched along the lane from where it was last.
            const engine::Vector3 at = car->transform().position();
            float best = 1e30f;
            for (float d = std::max(0.0f, laneAt - 10.0f); d < laneAt + 60.0f; d += 0.25f) {
                WaypointCircuit::RoutePoint p;
                ASSERT_TRUE(route.GetLanePoint(d, static_cast<std::uint8_t>(lane), false, p));
                engine::Vector3 gap = p.position - at;
                gap.y = 0.0f;
                if (glm::length(gap) < best) {
                    best = glm::length(gap);
                    laneAt = d;
                }
            }
            worst = std::max(worst, best);
            sum += best;
            ++samples;
        }
        EXPECT_TRUE(progress->IsFinished);
        ASSERT_GT(samples, 100);
        std::printf("%s: %.2f m off its lane's middle at worst, %.2f m on average\n", c.track, worst,
                    sum / static_cast<float>(samples));
        // The car's middle stays well inside its lane (1.5 m either side on the narrowest, crag_pass).
        EXPECT_LT(worst, 1.25f);
        EXPECT_LT(sum / static_cast<float>(samples), 0.35f);
    }
}
