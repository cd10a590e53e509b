// The first start's benchmark on frame times the test decides per quality level, and the frame
// statistics it measures with.
#include "ui/startup/Benchmark.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "car/input/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "ui/base/Framerate.h"

using Orrindale::Kestova::Benchmark;
using Orrindale::Kestova::Framerate;

namespace {

struct RecordedAnalytics : platform::IAnalytics {
    void LogEvent(std::string_view name, const platform::AnalyticsParameters& parameters) override {
        std::string line(name);
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
        events.push_back(line);
    }
    void SetUserProperty(std::string_view, std::string_view) override {}
    std::vector<std::string> events;
};

class BenchmarkTest : public ::testing::Test {
protected:
    BenchmarkTest() : store(dir.Path()) {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        GameOptions::SetStore(&store);
        GameOptions::OnQualityChanged().AddListener(
            "tried", [this] { tried.push_back(GameOptions::CurrentQuality()); });
        engine::QualitySettings::SetQualityLevel(3);
        engine.RegisterScene("Bench", [this](engine::Scene&) { ++benchSceneBuilds; });
    }

    // A benchmark of 0.5 s delay, 0.25 s per level delay and 1 s of measuring.
    Benchmark& Make() {
        auto& b = engine::GameObject::Create("Benchmark").AddComponent<Benchmark>();
        b.Analytics = &analytics;
        b.Scene = "Bench";
        return b;
    }

    // Steps until done (or a minute of frames), each frame as long as `frameSeconds` says for the
    // level the engine stands at.
    int RunWith(Benchmark& b, const std::function<float(int level)>& frameSeconds) {
        int frames = 0;
        while (!b.IsDone && frames < 3600) {
            engine.Step(frameSeconds(engine::QualitySettings::GetQualityLevel()));
            ++frames;
        }
        return frames;
    }

    testing_support::TempDir dir;
    engine::Engine engine;
    engine::SettingsStore store;
    RecordedAnalytics analytics;
    std::vector<int> tried;
    int benchSceneBuilds = 0;
};

}  // namespace

TEST_F(BenchmarkTest, MeasuresFromTheTopDownAndKeepsTheFirstLevelFastEnough) {
    struct Case {
        const char* what;
        std::function<float(int)> frame;
        std::vector<int> tried;
        int quality;
    };
    const std::vector<Case> cases = {
        {"the top level is fast enough", [](int) { return 0.010f; }, {5}, 5},
        {"level 3 is the first to reach the target",
         [](int l) { return l > 3 ? 0.030f : 0.015f; },
         {5, 4, 3},
         3},
        {"just at the target passes", [](int l) { return l > 1 ? 0.021f : 0.020f; }, {5, 4, 3, 2, 1}, 1},
        {"too slow everywhere ends at 0", [](int) { return 0.050f; }, {5, 4, 3, 2, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        tried.clear();
        analytics.events.clear();
        engine::QualitySettings::SetQualityLevel(3);
        Benchmark& b = Make();
        RunWith(b, c.frame);
        ASSERT_TRUE(b.IsDone);
        EXPECT_EQ(b.Result, Benchmark::Outcome::Ran);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(store.GetInt("Quality", -1), c.quality);
        EXPECT_EQ(analytics.events,
                  (std::vector<std::string>{"Benchmark Quality=" + std::to_string(c.quality)}));
        EXPECT_FLOAT_EQ(b.Progress, 1.0f);
        engine::GameObject::Destroy(b.gameObject());
        engine.Step(0.01f);
    }
}

TEST_F(BenchmarkTest, TheStartedFlagIsOnTheDiskBeforeMeasuringAndProgressFollowsThePlannedTime) {
    Benchmark& b = Make();
    engine.Step(0.1f);  // Start: the flag, then the scene starts loading
    engine::SettingsStore onDisk(dir.Path());
    EXPECT_EQ(onDisk.GetInt(Benchmark::kStartedKey, 0), 1);
    EXPECT_EQ(onDisk.GetInt(Benchmark::kCompletedKey, 0), 0);
    EXPECT_FALSE(b.IsDone);
    EXPECT_FLOAT_EQ(b.TotalTime, (1.0f + 0.25f) * 6 + 0.5f);
    EXPECT_FLOAT_EQ(b.TargetMs, 0.02f);
    // Progress never runs backwards and never passes 1, even with every level tried.
    float last = 0.0f;
    while (!b.IsDone) {
        engine.Step(0.05f);
        EXPECT_GE(b.Progress, last);
        EXPECT_LE(b.Progress, 1.0f);
        last = b.Progress;
    }
    EXPECT_EQ(benchSceneBuilds, 1);
    EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt(Benchmark::kCompletedKey, 0), 1);
}

TEST_F(BenchmarkTest, AKillAfterTheStartFallsBackToLevelZeroAndAFinishedOneNeverRunsAgain) {
    {
        // The game dies while measuring: the started flag is on the disk, the completed one is not.
        Benchmark& first = Make();
        engine.StepFrames(5);
        ASSERT_FALSE(first.IsDone);
        engine::GameObject::Destroy(first.gameObject());
        engine.Step();
    }
    EXPECT_EQ(benchSceneBuilds, 1);
    benchSceneBuilds = 0;
    engine::SettingsStore afterKill(dir.Path());
    GameOptions::SetStore(&afterKill);
    analytics.events.clear();
    engine::QualitySettings::SetQualityLevel(4);
    Benchmark& next = Make();
    engine.Step();
    EXPECT_TRUE(next.IsDone);
    EXPECT_EQ(next.Result, Benchmark::Outcome::Fallback);
    EXPECT_FLOAT_EQ(next.Progress, 1.0f);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(afterKill.GetInt("Quality", -1), 0);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Benchmark Quality=0"}));
    EXPECT_EQ(benchSceneBuilds, 0);  // nothing is measured

    // A later start: done at once, no event, the player's level untouched.
    engine::GameObject::Destroy(next.gameObject());
    engine.Step();
    analytics.events.clear();
    engine::QualitySettings::SetQualityLevel(2);
    Benchmark& later = Make();
    engine.Step();
    EXPECT_TRUE(later.IsDone);
    EXPECT_EQ(later.Result, Benchmark::Outcome::Done);
    EXPECT_FLOAT_EQ(later.Progress, 1.0f);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    GameOptions::SetStore(&store);
}

TEST(FramerateTest, StatisticsOverTheLastFramesAndTheSlowestOnes) {
    engine::Engine engine;
    Framerate& f = *Framerate::GetInstance();
    f.Reset();
    for (float ms : {10.0f, 20.0f, 30.0f}) f.Sample(ms / 1000.0f);
    EXPECT_FLOAT_EQ(f.Current, 0.030f);
    EXPECT_FLOAT_EQ(f.Average, 0.020f);
    EXPECT_FLOAT_EQ(f.LowOnePercent, 0.020f);  // all three are among the slowest ten
    EXPECT_FLOAT_EQ(f.LowZeroOnePercent, 0.030f);

    // Past the ring's size the oldest frames drop out: the slow start no longer counts.
    f.Reset();
    for (int i = 0; i < 20; ++i) f.Sample(0.100f);
    for (int i = 0; i < Framerate::Capacity; ++i) f.Sample(i % 100 == 0 ? 0.050f : 0.010f);
    EXPECT_EQ(f.SampleCount, Framerate::Capacity);
    EXPECT_FLOAT_EQ(f.LowZeroOnePercent, 0.050f);
    // Eleven 50 ms frames in 1024: the slowest ten are all of them.
    EXPECT_FLOAT_EQ(f.LowOnePercent, 0.050f);
    EXPECT_NEAR(f.Average, (11 * 0.050 + 1013 * 0.010) / 1024.0, 1e-6);

    f.Reset();
    EXPECT_EQ(f.SampleCount, 0);
    EXPECT_EQ(f.SampleIndex, 0);
    f.Sample(0.004f);
    EXPECT_FLOAT_EQ(f.Average, 0.004f);
    EXPECT_FLOAT_EQ(f.LowOnePercent, 0.004f);
}
