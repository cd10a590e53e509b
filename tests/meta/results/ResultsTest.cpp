// The results screen over a race on a scripted car: what the race's end awards and records, the
// popup and the table's pace, the three steps by which coins reach the profile, the skip and the
// table events due after it, the bonus button's states and claim, and where exit and restart go.
// The car's physics never runs: the statistics are set by hand and the race is ended on cue.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "car/controller/CarController.h"
#include "car/definition/CarPreset.h"
#include "core/events/TrophyEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/results/Balance.h"
#include "meta/results/CoinParticle.h"
#include "meta/results/CoinParticles.h"
#include "meta/results/CurrencyParticles.h"
#include "meta/results/RaceFinishedRoutine.h"
#include "meta/results/RaceGraphView.h"
#include "meta/results/ScoreWaiting.h"
#include "meta/results/TrophyPopup.h"
#include "meta/results/YourScore.h"
#include "meta/unlocks/TrackCategories.h"
#include "meta/unlocks/TrackCategory.h"
#include "platform/LocalAnalytics.h"
#include "platform/MainThreadQueue.h"
#include "race/BonusCoins.h"
#include "race/CarDamage.h"
#include "race/CarStatisticsDriftRegime.h"
#include "race/DamageSystem.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/PlayerCarMaker.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "race/RaceGraphRecorder.h"
#include "race/Revive.h"
#include "race/controller/GameController.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "services/Analytics.h"
#include "services/adverts/RaceAdverts.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/RewardedVideo.h"
#include "tests/support/AnalyticsEventTable.h"
#include "ui/base/RollingNumber.h"

using namespace Orrindale::Kestova;
using engine::Vector3;
using RaceController = Controller::GameController;
using Saves::PlayerProfile;

namespace {

// A route along the z axis: distance d lies at (0, 0, d) and the direction is the same everywhere.
// Nothing wraps or clamps, so a distance beyond Length simply goes on in a straight line. Build()
// gives it a length of 100, which makes metres and percent of the route the same number.
class StraightRoute : public WaypointCircuit {
    ENGINE_COMPONENT(StraightRoute)
public:
    Vector3 GetRoutePosition(float distance) override { return {0.0f, 0.0f, distance}; }
    RoutePoint GetRoutePoint(float distance) override {
        return {GetRoutePosition(distance), {0.0f, 0.0f, 1.0f}};
    }
};

// Stands in for the real car maker and builds just what the race code here needs: a CarController
// with the preset's config at full durability, and the PositioningCar that Load() later looks up
// on the same object.
struct ScriptedMaker : PlayerCarMaker {
    engine::GameObject* Make(const ::CarPreset& preset, const CarPose& pose) override {
        engine::GameObject& car = engine::GameObject::Create("Made");
        car.transform().SetPositionAndRotation(pose.position, pose.rotation);
        auto& controller = car.AddComponent<Controller::CarController>();
        controller.CarConfig = preset.Config();
        controller.CurrentDurability = preset.Config().MaxDurability;
        car.AddComponent<PositioningCar>();
        return &car;
    }
};

// A rewarded video on cue.
class ScriptedVideo : public Fennmark::Adverts::RewardedVideo {
    ENGINE_COMPONENT(ScriptedVideo)
public:
    // Set by hand in the tests. Changing it tells nobody: the button follows only once
    // RefreshBonusButton(), RefreshInterface() or AdLoaded() is called.
    bool ready = false;
    int shown = 0;
    void LoadAd(const Fennmark::Adverts::RewardedVideoUnit&) override {}
    // Counts the call and reports no outcome, so a test that presses the bonus button must itself
    // call AdRewarded() or AdCanceled() on the preloader to end the advert.
    void Show() override { ++shown; }
    bool IsReady() const override { return ready; }
};

// The RectTransform is added here for all the UI helpers below, which is why Build() can fetch one
// from the object of a label or a rolling number without adding it first.
engine::GameObject& Widget(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
    object.AddComponent<engine::RectTransform>();
    return object;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    return &Widget(parent, name).AddComponent<engine::Text>();
}

// The Text sits on the same object as the RollingNumber that writes to it, so the number's own
// object also serves as the place its coins fly from.
RollingNumber* Rolling(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& object = Widget(parent, name);
    auto& rolling = object.AddComponent<RollingNumber>();
    rolling.Display = &object.AddComponent<engine::Text>();
    return &rolling;
}

engine::Button* Press(engine::GameObject& parent, const std::string& name) {
    return &Widget(parent, name).AddComponent<engine::Button>();
}

// A career of one free category ("Coast", id 7): track 1 (free; trophies at 1000, 1826 and 5000
// points paying 100, 200 and 400) and track 2 after it.
class Results : public testing::Test {
protected:
    // Profile, analytics service, analytics receiver and category table are all global, so they
    // are set anew for each test. What points into the fixture is cleared again in TearDown(),
    // before the members it refers to are gone.
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        platform::IAnalyticsService::SetCurrent(&service);
        // Passes what the engine reports on to the local service, so that engine events such as
        // the screen ones end up in the same record the event tables are matched against. The
        // lambda holds this, hence the reset in TearDown().
        engine::Analytics::SetReceiver([this](std::string_view name, const engine::Analytics::Parameters& p) {
            service.LogEngineEvent(name, p);
        });
        // Created before any scene is loaded and kept across loads, because Load() loads the
        // Results scene afterwards and the events of the race must still find their listener.
        engine::GameObject& analytics = engine::GameObject::Create("Analytics");
        analytics.AddComponent<Services::Analytics>();
        engine::GameObject::DontDestroyOnLoad(analytics);

        // The scene name is the one registered at the end of SetUp(), so a restart, which loads
        // the track's own scene, is expected to ask for "Results".
        first.Id = 1;
        first.Scene = "Results";
        first.IsFree = true;
        first.Leaderboard = UI::Leaderboard::Track1;
        first.BronzeTrophyScore = 1000;
        first.BronzeTrophyReward = 100;
        // Equal to the score of the coin example, 1756 + 30 + 40 = 1826, so that race also proves
        // that reaching a threshold exactly is enough. Changing the coefficients below moves the
        // score off this edge.
        first.SilverTrophyScore = 1826;
        first.SilverTrophyReward = 200;
        first.GoldTrophyScore = 5000;
        first.GoldTrophyReward = 400;
        second.Id = 2;
        second.Scene = "Second";
        // Makes the second track follow the first, which is what lets a bronze trophy on track 1
        // queue the unlock of track 2.
        second.PreviousTrack.Set(&first);
        coast.Id = 7;
        coast.Name = "Coast";
        coast.IsFree = true;
        coast.Tracks = {engine::AssetReference<TrackData>(&first),
                        engine::AssetReference<TrackData>(&second)};
        first.Category.Set(&coast);
        second.Category.Set(&coast);
        table.Categories = {engine::AssetReference<TrackCategory>(&coast)};
        TrackCategories::Override(&table);

        // The coin example of the drift rules: 3195 coins, 3993 bonus.
        coefficients.BestDriftScore = 0.5f;
        // With 5000 points in total and a best drift of 1000, drifting pays 5000 x 0.25 + 1000 x
        // 0.5 = 1750 coins before the top multiplier adds its 6.
        coefficients.TotalDriftScore = 0.25f;
        coefficients.CloseOvertakes = 10.0f;
        coefficients.DistancePercents = 1.0f;
        // Looked up by the top multiplier reached. The example's 3 finds 2.0, and 3 x 2.0 = 6
        // completes the 1756 coins of the drift row.
        coefficients.MaxMultiplier = {0.0f, 1.0f, 1.5f, 2.0f};
        preset.m_Id = 7;
        // The car's and the track's multipliers add up instead of compounding: with the track's
        // 1.5 the factor is 1.25 + 1.5 - 1 = 1.75, and 1826 x 1.75 = 3195.5 is paid as 3195.
        preset.Config().ScoreMultiplier = 1.25f;
        preset.Config().MaxDurability = 4.0f;
        revive.MinDistance = 2.0f;  // never offered: every contact here ends nothing
        // Provided before the first scene load, since the race gets its car during Load(), which
        // reads the controller's player car right after the scene is up.
        engine.Services().Provide<PlayerCarMaker>(maker);

        // Build() runs again on each load of the scene, so a test may call Load() several times
        // and gets a new set of objects every time.
        engine.RegisterScene("Results", [this](engine::Scene&) { Build(); });
    }

    // Creates the race, the adverts and the results UI by hand and stores them in the fixture's
    // pointers. A second load overwrites those pointers, so a copy a test took before it still
    // refers to the earlier scene's object.
    void Build() {
        engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
        auto& route = system.AddComponent<StraightRoute>();
        // One metre is one percent of this route: a car at 40.5 m has driven 40 % once the
        // fraction is dropped.
        route.Length = 100.0f;
        system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
        engine::GameObject& start = engine::GameObject::Create("Start");
        engine::GameObject& object = engine::GameObject::Create("Race");
        auto& damage = object.AddComponent<DamageSystem>();
        damage.calculator.Set(&damageTable);
        controller = &object.AddComponent<RaceController>();
        controller->CarPositions = {&start};
        controller->damage = &damage;
        controller->reviveConfig.Set(&revive);
        controller->bonusConfig.Set(&bonus);
        // Sits on the same object as the race controller and is left without further wiring. Only
        // the graph test reads what it records.
        recorder = &object.AddComponent<RaceGraphRecorder>();

        engine::GameObject& manager = engine::GameObject::Create("Adverts");
        video = &manager.AddComponent<ScriptedVideo>();
        auto& ads = manager.AddComponent<Fennmark::Adverts::AdManager>();
        // The chain the bonus button depends on: the preloader asks the manager, the manager holds
        // the scripted video, and the screen gets the preloader further down.
        ads.rewardedVideo = video;
        preloader = &manager.AddComponent<Adverts::RaceAdverts>();
        preloader->Adverts = &ads;

        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        engine::GameObject& root = Widget(canvas, "YourScore");
        screen = &root.AddComponent<YourScore>();
        screen->DriftScore = Label(root, "Drift");
        screen->DriftScoreCoins = Label(root, "Drift Coins");
        screen->CloseOvertakesCount = Label(root, "Overtakes");
        screen->CloseOvertakesCoins = Label(root, "Overtakes Coins");
        screen->DistancePercents = Label(root, "Distance");
        screen->DistanceCoins = Label(root, "Distance Coins");
        screen->CarMultiplier = Label(root, "Car");
        screen->CarMultiplierCoins = Label(root, "Car Coins");
        screen->TrackMultiplier = Label(root, "Track");
        screen->TrackMultiplierCoins = Label(root, "Track Coins");
        screen->Score = Rolling(root, "Score");
        screen->TotalCoins = Rolling(root, "Total Coins");
        screen->BonusCoinsAmount = Rolling(root, "Bonus");
        screen->BonusCoins = Press(root, "BonusCoins");
        screen->Exit = Press(root, "Exit");
        screen->Restart = Press(root, "Restart");
        screen->Adverts = preloader;
        screen->Track = &first;
        screen->Coeficients = &coefficients;
        screen->OnTrophyEarned = &trophyChannel;
        // Scene changes are only noted down, so exit and restart can be checked by name while the
        // current scene, and the pointers into it, stay alive.
        screen->LoadScene = [this](const std::string& scene) { loaded.push_back(scene); };
        // The places the coins start from. They are taken from the rolling numbers themselves, so
        // both numbers must have been created by this point.
        screen->TotalCoinsOrigin = screen->TotalCoins->gameObject().GetComponent<engine::RectTransform>();
        screen->BonusCoinsOrigin =
            screen->BonusCoinsAmount->gameObject().GetComponent<engine::RectTransform>();

        // The header's coins and the flight to them.
        engine::GameObject& header = Widget(root, "Coins");
        balance = &header.AddComponent<Coins>();
        balance->Amount = Label(header, "Amount");
        balance->Rolling = Rolling(header, "Rolling");
        balance->ParticlesTarget = Widget(header, "Icon").GetComponent<engine::RectTransform>();
        engine::GameObject& flight = Widget(root, "Particles");
        auto& coins = flight.AddComponent<CoinParticles>();
        engine::GameObject& coin = Widget(flight, "Coin");
        // A pattern for the flying coins, not a coin in flight. It is switched off at once so that
        // it is neither seen nor mistaken for one when active coins are counted.
        coins.Template = &coin.AddComponent<CoinParticle>();
        coin.SetActive(false);
        auto& currency = root.AddComponent<CurrencyParticles>();
        currency.Balance = balance;
        currency.Particles = &coins;
        screen->Particles = &currency;

        engine::GameObject& popupObject = Widget(canvas, "TrophyPopup");
        popup = &popupObject.AddComponent<TrophyPopup>();
        popup->Name = Label(popupObject, "Name");
        // The placeholder is filled in when the popup opens, so the text must hold it before the
        // first trophy is shown.
        popup->Name->text = "{0} TROPHY";
        popup->Reward = Label(popupObject, "Reward");
        popup->Button = Press(popupObject, "Button");
        popup->Balance = Rolling(popupObject, "Balance");
        // Starts closed. ToTheTable() takes an open popup as the sign that a trophy was won, so
        // one left active here could mislead it.
        popupObject.SetActive(false);
        // Placed on the canvas and not on the screen or the popup, since those two are switched on
        // and off during the sequence this component paces.
        auto& pacing = canvas.AddComponent<RaceFinishedRoutine>();
        pacing.Score = screen;
        pacing.Trophy = popup;
        screen->RaceFinished = &pacing;
    }

    // Loads the race as a career race and lets the countdown run out.
    void Load(int gameMode = 1) {
        // The record is global and the race reads it as it starts, so it is filled in before
        // LoadScene(). Tests that build a bare YourScore without Load() must set GameMode in it
        // themselves.
        WorldLoading& record = WorldLoading::Current();
        record.PlayerCar = &preset;
        record.TrackMode = 1;
        record.MaxTrafficCars = 5;
        record.GameMode = gameMode;
        record.TrackMultiplier = 1.5f;
        // The time scale is global too. It is put back to normal speed here so that the countdown
        // below takes its usual number of frames whatever ran before.
        engine::Time::SetTimeScale(1.0f);
        engine.LoadScene("Results");
        screen->Init();  // what the HUD does at its start
        auto* car = controller->m_PlayerCar.get();
        // Without the controller no physics moves the car. The tracker is disabled as well, or it
        // would work out its own progress and overwrite the distances the tests write into it.
        car->SetEnabled(false);
        tracker = car->gameObject().GetComponent<PositioningCar>();
        tracker->SetEnabled(false);
        // Steps slightly past the countdown, by 0.05 s, so that rounding in the summed frame times
        // cannot leave the race just short of its start.
        engine.StepSeconds(controller->CountdownTime + 0.05f);
        stats = controller->PlayerCarStatistics;
    }

    // The statistics of the coin example.
    void ExampleRace() {
        // The fractions are deliberate: 1000.9 must count as 1000 and 5000.5 as 5000. Rounding up
        // instead would change the coins and the records checked later.
        stats->BestScore = 1000.9f;
        stats->TotalScore = 5000.5f;
        stats->CloseOvertakes = 3;
        stats->MaxMultiplier = 3;
        // Both distances are set to the same value so that the result does not depend on which of
        // them a reader uses. The 40.5 m count as 40 %.
        tracker->ProgressDistance = tracker->LastCorrectProgressDistance = 40.5f;
    }

    // Ends the race through the controller, as the game does, so that coins, trophies and
    // analytics are produced by the real path rather than by direct calls on the screen.
    void End() { controller->EndRace(RaceEndReason::Finish); }

    // Runs frames until `done` holds, at most `seconds` of run time; whether it held.
    template <class Done>
    bool StepUntil(Done done, float seconds = 20.0f) {
        // The condition is tested before each step, so nothing is stepped if it already holds, and
        // once more after the last one. Time is counted as 1/60 s per step: the default 20 seconds
        // allow about 1200 steps before giving up.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            engine.Step();
        }
        return done();
    }

    // Through the popup (its coins land at once: it has no flight) to the table.
    void ToTheTable() {
        // A race with trophies opens the popup first, one without goes straight to the table, so
        // both are waited for. A failed ASSERT here leaves only this helper: the calling test
        // carries on and may report follow-up failures.
        ASSERT_TRUE(StepUntil([&] { return popup->IsOpen() || screen->gameObject().activeSelf(); }));
        if (popup->IsOpen()) {
            popup->Button->Press();
            ASSERT_TRUE(StepUntil([&] { return screen->gameObject().activeSelf(); }));
        }
    }

    // Names in the order they were logged, limited to events of one sink, so that entries of
    // another kind or for another receiver do not disturb the comparison.
    std::vector<std::string> EventNames(const std::string& sink = "game") const {
        std::vector<std::string> names;
        for (const auto& e : service.Entries())
            if (e.kind == platform::LocalAnalytics::Entry::Kind::Event && e.sink == sink)
                names.push_back(e.name);
        return names;
    }

    // Takes back the global pointers to the table, the receiver and the service while the
    // fixture's members still exist. Left in place, they would refer to destroyed objects in the
    // next test.
    void TearDown() override {
        TrackCategories::Override(nullptr);
        engine::Analytics::SetReceiver(nullptr);
        platform::IAnalyticsService::SetCurrent(nullptr);
        engine::Resources::UnloadAll();
    }

    // Declared before the service, which is constructed with it. Members are built in order of
    // declaration, so swapping the two would hand over a queue that does not exist yet.
    platform::MainThreadQueue queue;
    platform::LocalAnalytics service{{}, queue};
    engine::Engine engine;
    TrackData first, second;
    TrackCategory coast;
    TrackCategories table;
    EarnedCoinsCoeficients coefficients;
    ::CarPreset preset;
    CarDamage damageTable;
    ::Revive revive;
    ::BonusCoins bonus;
    ScriptedMaker maker;
    Events::TrophyEvent trophyChannel;
    // From here on the pointers are borrowed from the scene: null until Load() has run, and
    // renewed with each further load. Tests that never call Load() must not use them.
    RaceController* controller = nullptr;
    RaceGraphRecorder* recorder = nullptr;
    PositioningCar* tracker = nullptr;
    CarStatisticsDriftRegime* stats = nullptr;
    YourScore* screen = nullptr;
    TrophyPopup* popup = nullptr;
    Coins* balance = nullptr;
    ScriptedVideo* video = nullptr;
    Adverts::RaceAdverts* preloader = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(Results, TheCoinExampleIsCountedAsPaidAndReachesTheProfileInSteps) {
    Load();
    ExampleRace();
    // Set before the race ends, because the payout remembers the balance from before it: the 50
    // shows up again below as Paid().Before.
    PlayerProfile::Coins() = 50;
    End();
    // The race's end: the coins worked out, bronze and silver (1826 is the silver threshold
    // itself) paid at once, the popup to come.
    EXPECT_EQ(stats->TotalCoins, 3195);
    EXPECT_EQ(stats->BonusCoins, 3993);
    // The trophies, 100 + 200, are in the profile before the popup is even shown. The race's own
    // coins follow only when the table opens, so leaving in between cannot lose a trophy's reward.
    EXPECT_EQ(PlayerProfile::Coins(), 50u + 300u);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    ToTheTable();
    // The table shows: the race's total is paid, the rows are written, the header still shows
    // the amount before it.
    EXPECT_EQ(PlayerProfile::Coins(), 50u + 300u + 3195u);
    EXPECT_EQ(screen->DriftScore->text, "5 000");
    // 1250 for the total drift, 500 for the best one and 6 for the top multiplier.
    EXPECT_EQ(screen->DriftScoreCoins->text, "1 756") << "total drift, best drift and top multiplier";
    EXPECT_EQ(screen->CloseOvertakesCoins->text, "30");
    EXPECT_EQ(screen->DistancePercents->text, "40 %");
    // Only the label is rounded, from 1.25 to 1.3. The row's coins still come from the exact
    // value: 1826 x 0.25 = 456.5, shown as 456.
    EXPECT_EQ(screen->CarMultiplier->text, "1.3x");
    EXPECT_EQ(screen->CarMultiplierCoins->text, "456");
    // 1826 x 0.5 = 913. The rows then add up to the paid total without a rest: 1826 + 456 + 913 =
    // 3195.
    EXPECT_EQ(screen->TrackMultiplierCoins->text, "913");
    EXPECT_EQ(balance->Amount->text, "350");
    // The table's events in order count up to exactly what was paid.
    screen->RollDistancePart();
    // The animation's events are called by hand, in the table's order. Each adds its row to the
    // running sums, which must end at exactly the amount already paid, or the player would see a
    // different number from the one in the profile.
    screen->RollOvertakesPart();
    screen->RollTotalScorePart();
    screen->RollCarMultiplierPart();
    screen->RollTrackMultiplierPart();
    EXPECT_EQ(screen->ScoreSum, stats->LeaderboardScore);
    EXPECT_EQ(screen->CoinsSum, 3195);
    screen->TotalCoinParticles();
    // Starting the flight only changes the state to Particles. The next frame launches the coins
    // and moves on to Done, so Done means that the coins were sent, not that they have arrived.
    EXPECT_EQ(screen->State, AnimationState::Particles);
    engine.Step();
    EXPECT_EQ(screen->State, AnimationState::Done);
    EXPECT_FALSE(screen->CoinsLanded()) << "five coins on their way";
    EXPECT_EQ(balance->Amount->text, "350") << "held until the first coin lands";
    ASSERT_TRUE(StepUntil([&] { return screen->CoinsLanded(); }));
    // Gives the header's number time to roll up after the coins are in: 350 + 3195 = 3545.
    engine.StepSeconds(0.6f);
    EXPECT_EQ(balance->Amount->text, "3 545");

    const YourScore::Payout& paid = screen->Paid();
    EXPECT_EQ(paid.Before, 50u);
    EXPECT_EQ(paid.Trophies, 300u);
    EXPECT_EQ(paid.Race, 3195u);
    EXPECT_EQ(paid.Bonus, 0u);
    // The records of the track and car, and the analytics of the whole end.
    ASSERT_TRUE(paid.RecordsUpdated);
    EXPECT_EQ(paid.Records.SingleDrift, 1000u);
    EXPECT_EQ(paid.Records.AllDrifts, 5000u);
    // The record keeps the score before the car's and the track's multipliers, 1826, and not the
    // 3195 coins that were paid.
    EXPECT_EQ(paid.Records.Coins, 1826u);
    EXPECT_EQ(paid.Records.Distance, 40);
    EXPECT_EQ(PlayerProfile::FindRecords(1, 7).Coins, 1826u);
    // Two trophy events, one for bronze and one for silver, and both come before the statistics of
    // the level's end.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"LevelStart", "Trophy", "Trophy", "LevelEndStats"}));
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "Trophy"));
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "LevelEndStats"));
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "ActiveScreen"));
}

TEST_F(Results, TrophiesByWhatIsHeldAndTheScore) {
    struct Case {
        const char* what;
        bool bronze, silver, gold;  // held before the race
        // Signed, so that -1 can be passed in. Turned into an unsigned 32-bit number it would be
        // 4294967295 and beat even the gold threshold.
        std::int64_t score;
        int gameMode;
        std::vector<PendingTrophy> items;
        bool pendingUnlock;
    };
    const Case cases[] = {
        {"below bronze", false, false, false, 999, 1, {}, false},
        {"a negative score never wins", false, false, false, -1, 1, {}, false},
        {"bronze at its threshold", false, false, false, 1000, 1, {{Trophy::Bronze, 100}}, true},
        {"all three at once, best last",
         false,
         false,
         false,
         5000,
         1,
         {{Trophy::Bronze, 100}, {Trophy::Silver, 200}, {Trophy::Gold, 400}},
         true},
        {"silver alone after an earlier bronze", true, false, false, 2000, 1, {{Trophy::Silver, 200}}, false},
        {"gold alone after bronze and silver", true, true, false, 9000, 1, {{Trophy::Gold, 400}}, false},
        {"nothing twice", true, true, true, 9000, 1, {}, false},
        {"a custom race awards nothing", false, false, false, 9000, 2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case. Without it the coins and pending unlocks would pile up, and
        // the balance could not be compared with the sum of one case.
        PlayerProfile::SetCurrentProfile(Saves::Profile::OfflineProfile());
        // A reference into the current profile, so it has to be taken after the profile was
        // replaced. Writing to it sets which trophies are held before the award.
        Saves::ProfileTrophies& held = PlayerProfile::GetTrophies(1);
        held = {c.bronze, c.silver, c.gold};
        WorldLoading::Current().GameMode = c.gameMode;
        // A bare screen without rows or popup: AwardTrophies() needs only the track, the channel
        // and the global record and profile.
        YourScore& fresh = engine::GameObject::Create("Screen").AddComponent<YourScore>();
        fresh.Track = &first;
        fresh.OnTrophyEarned = &trophyChannel;
        std::vector<std::uint8_t> announced;
        trophyChannel.AddListener("test", [&](std::uint8_t trophy, TrackData* track) {
            EXPECT_EQ(track, &first);
            announced.push_back(trophy);
        });
        fresh.AwardTrophies(c.score);
        // The listener refers to this round's list of announced trophies, so it must be gone
        // before the round ends and the list with it.
        trophyChannel.RemoveListener("test");
        EXPECT_EQ(fresh.Trophies.Items, c.items);
        std::uint32_t sum = 0;
        for (const PendingTrophy& t : c.items) sum += t.Reward;
        EXPECT_EQ(fresh.Trophies.TotalReward, sum);
        EXPECT_EQ(PlayerProfile::Coins(), sum);
        EXPECT_EQ(announced.size(), c.items.size());
        const Saves::ProfileTrophies& after = PlayerProfile::GetTrophies(1);
        // Any award in these cases leaves bronze held: either it was won just now or it was there
        // before, as with silver alone.
        EXPECT_EQ(after.Bronze, c.bronze || c.items.size() >= 1);
        // Only a newly won bronze queues the next track. Silver or gold on top of an earlier
        // bronze pays its reward and unlocks nothing further.
        EXPECT_EQ(fresh.JustUnlockedNext, c.pendingUnlock);
        const Saves::Profile& profile = PlayerProfile::Current();
        ASSERT_EQ(profile.PendingUnlocks.size(), c.pendingUnlock ? 1u : 0u);
        if (c.pendingUnlock) {
            EXPECT_EQ(profile.PendingUnlocks[0]->Id, 2u);
            EXPECT_EQ(profile.PendingUnlocks[0]->Type, Saves::ProfileUnlockType::Track);
            // The unlock also chooses where the main menu opens, and the category it opens on.
            // ExitGame() later respects this choice instead of setting its own.
            EXPECT_EQ(profile.InitialMainMenuScreen, 2);
            EXPECT_EQ(profile.LastCategoryId, 7u);
        }
        engine::GameObject::Destroy(fresh.gameObject());
        engine.Step();
    }
}

TEST_F(Results, RewardsAreSummedInSixtyFourBits) {
    // Three rewards of 4294967295 come to 12884901885. A 32-bit sum would wrap round to
    // 4294967293, so the profile must be credited from a wider one, while the popup's 32-bit total
    // stops at its maximum.
    first.BronzeTrophyReward = first.SilverTrophyReward = first.GoldTrophyReward =
        std::numeric_limits<std::uint32_t>::max();
    WorldLoading::Current().GameMode = 1;
    YourScore& fresh = engine::GameObject::Create("Screen").AddComponent<YourScore>();
    fresh.Track = &first;
    fresh.AwardTrophies(5000);
    EXPECT_EQ(fresh.Trophies.TotalReward, std::numeric_limits<std::uint32_t>::max()) << "the popup saturates";
    EXPECT_EQ(PlayerProfile::Coins(), 3ull * std::numeric_limits<std::uint32_t>::max());
}

TEST_F(Results, ANegativeTotalPaysNothingAndTheMidDriftEndPaysTheBankedDrift) {
    WorldLoading::Current().TrackMultiplier = 1.5f;
    // The factor becomes -3 + 1.5 - 1 = -2.5, so any coins earned turn into a negative total.
    preset.Config().ScoreMultiplier = -3.0f;  // the two multipliers sum below 1
    Load();
    stats->TotalScore = 400.0f;
    // A drift still going when the race ends is banked before the coins are worked out.
    stats->InDrift = true;
    // The running drift of 600 joins the 400 already banked: 1000 points, and 1000 x 0.25 = 250
    // coins. Had the bank come after the calculation, only 100 would be counted.
    stats->CurrentScore = 600.0f;
    End();
    EXPECT_EQ(stats->TotalScoreInt(), 1000);
    EXPECT_EQ(stats->TotalScoreCoins, 250);
    EXPECT_LT(stats->TotalCoins, 0);
    ToTheTable();
    EXPECT_EQ(screen->Paid().Race, 0u);
    EXPECT_EQ(PlayerProfile::Coins(), 0u) << "never below what the player had";
}

TEST_F(Results, ASkipSetsTheFinalNumbersAndTableEventsAfterItChangeNothing) {
    Load();
    ExampleRace();
    End();
    ToTheTable();
    // One row is counted before the skip, so the skip has to set the final numbers outright.
    // Adding the full amounts to what has already rolled would overshoot.
    screen->RollDistancePart();
    screen->Skip();
    EXPECT_EQ(screen->Score->TargetValue, 1826);
    EXPECT_EQ(screen->TotalCoins->TargetValue, 3195);
    EXPECT_EQ(screen->BonusCoinsAmount->TargetValue, 3993);
    EXPECT_EQ(screen->State, AnimationState::Particles);
    // The animation goes on: its later events arrive after the skip.
    screen->RollOvertakesPart();
    screen->RollTotalScorePart();
    screen->RollTrackMultiplierPart();
    screen->TotalCoinParticles();
    // A second skip while the state is already Particles. Together with the one in Done further
    // down it shows that skipping repeatedly starts no further flight.
    screen->Skip();
    EXPECT_EQ(screen->Score->TargetValue, 1826);
    EXPECT_EQ(screen->TotalCoins->TargetValue, 3195);
    engine.Step();
    EXPECT_EQ(screen->State, AnimationState::Done);
    screen->TotalCoinParticles();
    screen->Skip();
    engine.Step();
    int flying = 0;
    // Only active coins count as flying: the pool may hold empty entries or coins that are
    // switched off.
    for (const auto& coin : screen->Particles->Particles->Particles())
        if (coin && coin->gameObject().activeSelf()) ++flying;
    EXPECT_EQ(flying, YourScore::kCoins) << "one flight only";
    EXPECT_EQ(PlayerProfile::Coins(), 300u + 3195u) << "paid once";
}

TEST_F(Results, TheBonusButtonWaitsForTheAdvertTheCoinsAndAClaim) {
    Load();
    ExampleRace();
    End();
    ToTheTable();
    video->ready = true;
    // The advert is ready here, so the state of the animation alone keeps the button off.
    screen->RefreshBonusButton();
    EXPECT_FALSE(screen->BonusCoins->interactable) << "the coins have not flown yet";
    screen->Skip();
    engine.Step();
    ASSERT_EQ(screen->State, AnimationState::Done);
    video->ready = false;
    // The preloader refreshes the screen's button as well, so an advert that is no longer
    // available switches it off again even in Done.
    preloader->RefreshInterface();
    EXPECT_FALSE(screen->BonusCoins->interactable) << "no advert loaded";
    video->ready = true;
    preloader->AdLoaded();
    ASSERT_TRUE(screen->BonusCoins->interactable);

    // A cancelled advert pays nothing and the button works again.
    screen->BonusCoins->Press();
    EXPECT_EQ(video->shown, 1);
    EXPECT_TRUE(screen->ClaimingBonusCoins);
    // Cancelling clears the claim in progress. The reward that follows therefore meets no open
    // claim and is ignored, although the preloader passes it on just as before.
    preloader->AdCanceled();
    EXPECT_FALSE(screen->ClaimingBonusCoins);
    preloader->AdRewarded("coins", 1.0);
    EXPECT_FALSE(stats->BonusCoinsClaimed) << "a reward nobody asked for";
    // Taken after the cancelled attempt, so the comparison below measures the one valid claim
    // only.
    const std::uint64_t before = PlayerProfile::Coins();

    screen->BonusCoins->Press();
    preloader->AdRewarded("coins", 1.0);
    EXPECT_TRUE(stats->BonusCoinsClaimed);
    EXPECT_EQ(PlayerProfile::Coins(), before + 3993u);
    EXPECT_EQ(screen->Paid().Bonus, 3993u);
    EXPECT_FALSE(screen->BonusCoins->interactable);
    // Tries the ways to a second payment in turn: the disabled button, another reward from the
    // preloader and a direct call to the claim. The balance must not move for any of them.
    screen->BonusCoins->Press();
    preloader->AdRewarded("coins", 1.0);
    screen->ClaimBonusCoins();
    EXPECT_EQ(PlayerProfile::Coins(), before + 3993u) << "claimed once";
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "BonusCoins"));
}

TEST_F(Results, NoBonusToClaimKeepsTheButtonOff) {
    Load();
    // Without ExampleRace() the statistics stay at zero, so the button is kept off by the amount
    // alone: the advert is ready and the coins have had their turn.
    End();  // nothing scored: no coins, no bonus
    ToTheTable();
    screen->Skip();
    engine.Step();
    video->ready = true;
    preloader->AdLoaded();
    EXPECT_EQ(stats->BonusCoins, 0);
    EXPECT_FALSE(screen->BonusCoins->interactable);
}

TEST_F(Results, ExitPicksTheMenusScreenOnlyWhenNothingChoseOneAndRestartReloads) {
    struct Case {
        const char* what;
        int gameMode;
        // 0 means that nothing has chosen a screen yet. Only then does leaving the race pick one,
        // 1 after a career race and 3 after a custom one. The 2 is what a pending unlock writes.
        int screenBefore;
        int screenAfter;
    };
    const Case cases[] = {
        {"a career race opens the categories", 1, 0, 1},
        {"a custom race opens the game modes", 2, 0, 3},
        {"a pending unlock's choice stays", 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.gameMode);
        // Written after Load() and directly before the exit, since the profile is shared by all
        // cases and still holds the choice of the previous one.
        PlayerProfile::Current().InitialMainMenuScreen = c.screenBefore;
        loaded.clear();
        screen->ExitGame();
        EXPECT_EQ(PlayerProfile::Current().InitialMainMenuScreen, c.screenAfter);
        EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu"});
    }
    loaded.clear();
    bool reminded = false;
    // The first function says whether a reminder is due, the second shows it. It always being due
    // leaves JustUnlockedNext as the only thing that decides between the two restarts below.
    screen->RemindUnlock = {[] { return true; }, [&] { reminded = true; }};
    screen->JustUnlockedNext = true;
    screen->TryRestartGame();
    EXPECT_FALSE(reminded) << "the race that made it eligible does not remind";
    EXPECT_EQ(loaded, std::vector<std::string>{"Results"});
    screen->JustUnlockedNext = false;
    screen->TryRestartGame();
    EXPECT_TRUE(reminded);
    // Still the one entry from the first restart: showing the reminder takes the place of loading
    // the scene.
    EXPECT_EQ(loaded.size(), 1u) << "the reminder instead of the race";
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "LevelQuit"));
    EXPECT_TRUE(testing_support::MatchesEventTable(service, "LevelRestart"));
}

TEST_F(Results, ATouchOrAKeyInTheWaitingStateSkips) {
    Load();
    ExampleRace();
    End();
    ToTheTable();
    ScoreWaiting waiting;
    waiting.Score = screen;
    // Polling before OnStateEnter() must do nothing. The key is checked only between entering and
    // leaving the state, so a press meant for something else cannot skip the table.
    waiting.Poll();
    EXPECT_EQ(screen->State, AnimationState::None) << "not in its state yet";
    engine::Animator& animator = screen->gameObject().AddComponent<engine::Animator>();
    waiting.OnStateEnter(animator, 0);
    waiting.Poll();
    EXPECT_EQ(screen->State, AnimationState::None) << "nothing pressed";
    engine::Input::state().SetKey(engine::KeyCode::Space, true);
    waiting.Poll();
    EXPECT_EQ(screen->State, AnimationState::Particles);
    // The input state outlives this test, so the key is released again, or later code would find
    // it still held down.
    engine::Input::state().SetKey(engine::KeyCode::Space, false);
    waiting.OnStateExit(animator, 0);
}

TEST_F(Results, TheRaceGraphRecordsEveryTenMetresAndDrawsWhatItRecorded) {
    Load();
    // The controller's speed is in metres per second and the graph keeps km/h: 20 x 3.6 = 72.
    controller->m_PlayerCar->CurrentSpeed = 20.0f;  // 72 km/h
    // A sample is taken on entering a new stretch of ten metres, counted from the start and not
    // from the last sample. So 35 gives one sample although 20 and 30 were passed too, 36 gives
    // none, and 41 gives one only 6 m after 35.
    for (const float metres : {0.0f, 4.0f, 10.0f, 12.0f, 35.0f, 36.0f, 41.0f}) {
        tracker->ProgressDistance = tracker->LastCorrectProgressDistance = metres;
        engine.StepSeconds(0.02f);
    }
    std::vector<float> sampled;
    for (const RaceGraph::Sample& s : recorder->Graph.Samples) sampled.push_back(s.Distance);
    EXPECT_EQ(sampled, (std::vector<float>{0.0f, 10.0f, 35.0f, 41.0f})) << "one per 10 m, not per step";
    EXPECT_EQ(recorder->Graph.Length, 100.0f);
    EXPECT_FLOAT_EQ(recorder->Graph.Samples.back().Speed, 72.0f);
    stats->CurrentMultiplier = 3;
    stats->SingleDriftScored.Invoke(800);
    // A bank of 0 points is left out of the graph, so a single drift is expected below although
    // two were announced.
    stats->SingleDriftScored.Invoke(0);  // a contact's bank
    CarCollision hit;
    hit.Source = CollisionSource::Traffic;
    hit.Velocity = 1.0f;
    stats->ScoreCollision(hit);
    stats->AddCloseOvertake();
    ASSERT_EQ(recorder->Graph.Drifts.size(), 1u);
    EXPECT_EQ(recorder->Graph.Drifts[0].Points, 800);
    EXPECT_EQ(recorder->Graph.Drifts[0].Multiplier, 3);
    ASSERT_EQ(recorder->Graph.Marks.size(), 2u);
    EXPECT_EQ(recorder->Graph.Marks[0].Kind, RaceGraph::MarkKind::Crash);
    EXPECT_EQ(recorder->Graph.Marks[1].Kind, RaceGraph::MarkKind::CloseOvertake);
    End();
    // Remembered after the end. The 90 m set next lie in a new stretch and would give a sample if
    // the recorder were still running.
    const std::size_t samples = recorder->Graph.Samples.size();
    tracker->ProgressDistance = tracker->LastCorrectProgressDistance = 90.0f;
    engine.StepSeconds(0.1f);
    EXPECT_EQ(recorder->Graph.Samples.size(), samples) << "nothing after the end";

    engine::GameObject& tab = Widget(*engine::Engine::Current().Find("Canvas"), "Graph");
    // Switched off before the view is added, so that it cannot draw while its plot, note and
    // source are still unset. Activating the tab at the end is what triggers the drawing.
    tab.SetActive(false);
    auto& view = tab.AddComponent<RaceGraphView>();
    auto& plot = *Widget(tab, "Plot").GetComponent<engine::RectTransform>();
    // The plot needs a real size, as it has no layout here that would give it one.
    plot.sizeDelta = {600.0f, 200.0f};
    view.Plot = &plot;
    view.Note = Label(tab, "Note");
    view.Source = recorder;
    tab.SetActive(true);  // drawn as the tab first shows after the race
    EXPECT_EQ(view.Drawn().Columns, 4);
    EXPECT_EQ(view.Drawn().Bars, 1);
    EXPECT_EQ(view.Drawn().Steps, 1) << "one drift: its level to the end";
    EXPECT_EQ(view.Drawn().Crashes, 1);
    EXPECT_EQ(view.Drawn().Overtakes, 1);
    EXPECT_FALSE(view.Note->gameObject().activeSelf());

    // A race that ended at the start: nothing to plot, the note says so.
    view.Draw(RaceGraph{});
    // The sum of 0 also shows that Draw() replaces the previous picture: the four columns, the bar
    // and the step from before are gone.
    EXPECT_EQ(view.Drawn().Columns + view.Drawn().Bars + view.Drawn().Steps, 0);
    EXPECT_TRUE(view.Note->gameObject().activeSelf());
    // Odd values stay on the plot: beyond the route, a speed of 0, a lone drift of 0 points.
    RaceGraph odd;
    odd.Length = 50.0f;
    // The second sample lies at ten times the route's length. It must still give a column, which
    // the count of 2 below confirms.
    odd.Samples = {{0.0f, 0.0f}, {500.0f, 80.0f}};
    // The first drift has no points and the second begins beyond the route's 50 m. Both still get
    // a bar, so neither odd value drops an entry from the plot.
    odd.Drifts = {{25.0f, 0, 1}, {60.0f, 100, 2}};
    view.Draw(odd);
    EXPECT_EQ(view.Drawn().Columns, 2);
    EXPECT_EQ(view.Drawn().Bars, 2);
    EXPECT_EQ(view.Drawn().Steps, 3);
}

}  // namespace
