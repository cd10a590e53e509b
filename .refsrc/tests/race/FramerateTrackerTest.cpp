// The race's frame-rate event: rates rounded to the nearest 5, sent once at the race's end.
#include "race/FramerateTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "race/GameController.h"
#include "ui/base/Framerate.h"

using Orrindale::Kestova::Framerate;
using Orrindale::Kestova::FramerateTracker;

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

}  // namespace

TEST(FramerateTrackerTest, RatesGoToTheNearestFiveWithHalvesToEven) {
    struct Case {
        float fps;
        int rounded;
    };
    const std::vector<Case> cases = {
        {60.0f, 60}, {58.0f, 60}, {57.4f, 55},   {62.5f, 60},  // 12.5 fives: to the even 12
        {67.5f, 70},                                           // 13.5 fives: to the even 14
        {2.4f, 0},   {2.6f, 5},   {144.0f, 145},
    };
    for (const Case& c : cases) EXPECT_EQ(FramerateTracker::RoundedRate(1.0f / c.fps), c.rounded) << c.fps;
    // A duration that is no duration reads 0, not a division by zero.
    for (float bad :
         {0.0f, -0.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(FramerateTracker::RoundedRate(bad), 0) << bad;
}

TEST(FramerateTrackerTest, TheRaceStartsTheStatisticsAfreshAndItsEndSendsTheEvent) {
    engine::Engine engine;
    engine.RegisterScene("crag_pass", [](engine::Scene&) {});
    engine.LoadScene("crag_pass");
    RecordedAnalytics analytics;
    Framerate& fps = *Framerate::GetInstance();
    for (int i = 0; i < 50; ++i) fps.Sample(0.1f);  // the menus' slow frames: forgotten at the start
    auto& controller = engine::GameObject::Create("Race").AddComponent<GameController>();
    engine::GameObject& object = engine::GameObject::Create("Tracker");
    object.SetActive(false);
    auto& tracker = object.AddComponent<FramerateTracker>();
    tracker.Controller = &controller;
    tracker.Fps = &fps;
    tracker.Analytics = &analytics;
    object.SetActive(true);
    engine.Step(1.0f / 60.0f);
    EXPECT_LE(fps.SampleCount, 1);  // the race's own first frame at most
    fps.Reset();                    // the frames the test decides: 90 at 60 fps, 10 at 25 fps
    for (int i = 0; i < 90; ++i) fps.Sample(1.0f / 60.0f);
    for (int i = 0; i < 10; ++i) fps.Sample(1.0f / 25.0f);
    EXPECT_TRUE(analytics.events.empty());

    controller.m_OnEndRaceAction.Invoke();
    // Mean frame 0.019 s: 52.6 fps, to 55; the slowest ten and the slowest one at 25.
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"Framerate Name=crag_pass Total=55 Low1P=25 Low01P=25"}));
}
