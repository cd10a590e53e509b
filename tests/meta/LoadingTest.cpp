// What each way into a race leaves in the next race's record, and a second load refused while the
// loading screen shows, advert and all.
#include "meta/Loading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "car/definition/CarPreset.h"
#include "core/balance/DriftDifficultySettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "meta/CustomRaceMultiplier.h"
#include "road/TrackData.h"
#include "ui/base/LoadingScreenUI.h"

using namespace Orrindale::Kestova;

namespace {

struct Expected {
    int gameMode;
    int traffic;
    float multiplier;
    bool drift;  // the event's drift difficulty is set
    int customTicket;
    bool eventTicket;
    int trackMode;
};

}  // namespace

TEST(LoadingTest, EachKindOfRaceFillsTheRecordItsWay) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    CustomRaceMultiplier table;
    table.Traffic = {MaxTrafficCars::None, MaxTrafficCars::High};
    table.Multipliers = {0.5f, 3.0f};
    TrackData track;
    track.Id = 7;
    track.Name = "Harbour";
    track.Scene = "harbour_avenue";
    track.Shadows = false;
    track.Mode = TrackMode::Training;
    track.Multiplier = 1.5f;
    track.TrafficDensity = MaxTrafficCars::Low;
    track.Multipliers.Set(&table);
    GameBalance::DriftDifficultySettings drift;

    struct Case {
        const char* what;
        std::function<void()> enter;
        Expected want;
    };
    const std::vector<Case> cases = {
        {"career", [&] { Loading::CarrerTrack(track); }, {1, 1, 1.5f, false, 0, false, 2}},
        {"custom at difficulty 1", [&] { Loading::CustomTrack(track, 1); }, {2, 5, 3.0f, false, 7, false, 2}},
        {"custom at difficulty 0", [&] { Loading::CustomTrack(track, 0); }, {2, 0, 0.5f, false, 7, false, 2}},
        // A difficulty the table no longer has races its nearest end.
        {"custom beyond the table",
         [&] { Loading::CustomTrack(track, 5); },
         {2, 5, 3.0f, false, 7, false, 2}},
        // The event's mode wins over the track's, which the selection wrote first.
        {"event",
         [&] { Loading::EventTrack(track, TrackMode::GoldenGates, &drift, MaxTrafficCars::Medium); },
         {3, 2, 1.5f, true, 0, true, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each entry starts from what the one before left: a custom race's ticket, an event's drift.
        Loading::EventTrack(track, TrackMode::SilverGates, &drift, MaxTrafficCars::High);
        Loading::CustomTrack(track, 1);
        c.enter();
        const WorldLoading& w = WorldLoading::Current();
        EXPECT_EQ(w.GameMode, c.want.gameMode);
        EXPECT_EQ(w.MaxTrafficCars, c.want.traffic);
        EXPECT_FLOAT_EQ(w.TrackMultiplier, c.want.multiplier);
        EXPECT_EQ(w.DriftDifficultySettings != nullptr, c.want.drift);
        EXPECT_EQ(w.ConsumeCustomTicket, c.want.customTicket);
        EXPECT_EQ(w.ConsumeEventTicket, c.want.eventTicket);
        EXPECT_EQ(w.TrackMode, c.want.trackMode);
        EXPECT_EQ(w.Shadows, false);
        EXPECT_EQ(w.LoadingSceneName, "harbour_avenue");
    }

    // A track without a table: a custom race is raced as the career would race it.
    TrackData plain;
    plain.Id = 7;
    plain.Multiplier = 1.5f;
    plain.TrafficDensity = MaxTrafficCars::Low;
    Loading::CustomTrack(plain, 2);
    EXPECT_EQ(WorldLoading::Current().MaxTrafficCars, 1);
    EXPECT_FLOAT_EQ(WorldLoading::Current().TrackMultiplier, 1.5f);
    EXPECT_EQ(WorldLoading::Current().ConsumeCustomTicket, 7);

    // The car, and the track's selection alone, leave the rest as it was.
    CarPreset car;
    Loading::SelectCar(&car);
    EXPECT_EQ(WorldLoading::Current().PlayerCar, &car);
    WorldLoading::Current().PlayerCar = nullptr;
}

TEST(LoadingTest, ASecondLoadWhileTheScreenShowsIsRefusedWithItsAdvert) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    int builds = 0;
    engine.RegisterScene("Menu", [](engine::Scene&) {});
    engine.RegisterScene("harbour_avenue", [&builds](engine::Scene&) { ++builds; });
    engine.LoadScene("Menu");
    std::vector<std::string> adverts;
    std::function<void()> pending;
    Loading::SetInterstitial([&](std::function<void()> continuation) {
        adverts.push_back("shown");
        pending = std::move(continuation);
    });
    TrackData track;
    track.Scene = "harbour_avenue";
    Loading::LoadTrack(track);
    ASSERT_EQ(adverts.size(), 1u);  // the advert first; the load waits for it to close
    EXPECT_EQ(builds, 0);
    pending();
    engine.Step();
    ASSERT_NE(LoadingScreenUI::Instance(), nullptr);
    EXPECT_TRUE(LoadingScreenUI::Instance()->IsShown());

    engine::LogCapture log;
    Loading::LoadTrack(track);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Loading in process!"));
    EXPECT_EQ(adverts.size(), 1u);  // no advert for a load that does not happen
    EXPECT_FALSE(static_cast<bool>(LoadingScreenUI::BeforeLoadScene()));
    for (int i = 0; i < 120 && LoadingScreenUI::Instance()->IsShown(); ++i) engine.Step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine.activeScene()->name(), "harbour_avenue");
}
