// The race controller's flow on a scripted car: the countdown, contacts made up by hand (damage,
// crash, revive offer), the ends and what each reports. The car's physics never runs; its route
// progress is set by hand on a straight 100 m route.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "car/autopilot/Autopilot.h"
#include "car/controller/CarController.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/input/UserControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "race/BonusCoins.h"
#include "race/CarDamage.h"
#include "race/DamageSystem.h"
#include "race/EngineSmokes.h"
#include "race/IDailyTasks.h"
#include "race/PlayerCarMaker.h"
#include "race/PositioningCar.h"
#include "race/PositioningSystem.h"
#include "race/RaceAnalytics.h"
#include "race/Revive.h"
#include "race/StatisticsRace.h"
#include "race/controller/GameController.h"
#include "race/hud/PreloaderReviveAdverts.h"
#include "race/hud/ReviveAdverts.h"
#include "race/hud/RevivePopup.h"
#include "race/telemetry/CarTelemetry.h"
#include "race/telemetry/TelemetryLog.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "saves/SaveSystem.h"
#include "services/adverts/RaceAdverts.h"
#include "tests/support/TempDir.h"

using engine::Vector3;
using RaceController = Orrindale::Kestova::Controller::GameController;

namespace {

// The route runs along z, so a distance of 40 is the point (0, 0, 40). With the Length of 100 set
// in the scene, metres along it are also percent of the race. Nothing wraps or stops at the end: a
// distance past Length goes on in the same line.
class StraightRoute : public WaypointCircuit {
    ENGINE_COMPONENT(StraightRoute)
public:
    Vector3 GetRoutePosition(float distance) override { return {0.0f, 0.0f, distance}; }
    RoutePoint GetRoutePoint(float distance) override {
        return {GetRoutePosition(distance), {0.0f, 0.0f, 1.0f}};
    }
};

// Builds the race's car as a bare scripted object: a car controller and a route tracker, both
// switched off so that only the test moves them, and an engine smoke left inactive.
struct ScriptedMaker : PlayerCarMaker {
    // The car starts whole, with CurrentDurability at the preset's maximum. The counter runs for
    // the whole test, over every Load, so a test can tell that a race took its car from the scene
    // and not from here.
    engine::GameObject* Make(const ::CarPreset& preset, const CarPose& pose) override {
        engine::GameObject& car = engine::GameObject::Create("Made");
        car.transform().SetPositionAndRotation(pose.position, pose.rotation);
        auto& controller = car.AddComponent<Orrindale::Kestova::Controller::CarController>();
        controller.CarConfig = preset.Config();
        controller.CurrentDurability = preset.Config().MaxDurability;
        car.AddComponent<PositioningCar>();
        engine::GameObject& smoke = engine::GameObject::Create("Smoke", &car.transform());
        smoke.AddComponent<EngineSmokes>();
        // Left inactive so that a test can see the controller switch it on once the car is placed.
        smoke.SetActive(false);
        ++made;
        return &car;
    }
    int made = 0;
};

// Writes each call down as text, in the order it came. The list is not emptied by Load, so after a
// second race it still opens with the first one's entries.
struct Tasks : IDailyTasks {
    std::vector<std::string> heard;
    void Drift(int points) override { heard.push_back("Drift " + std::to_string(points)); }
    void Overtake() override { heard.push_back("Overtake"); }
    void Multiplier(int value) override { heard.push_back("Multiplier " + std::to_string(value)); }
    void Distance(int) override {}  // every step: left out of the record
    void Coins(int amount) override { heard.push_back("Coins " + std::to_string(amount)); }
    void ResetTasks() override { heard.push_back("Reset"); }
};

// A rewarded advert on cue: ready or not, shown or refusing to show.
struct ScriptedAdverts : ReviveAdverts {
    bool ready = true;
    bool shows = true;
    int shown = 0;
    RevivePopup* listener = nullptr;
    void AddListener(RevivePopup& popup) override { listener = &popup; }
    void RemoveListener(RevivePopup& popup) override {
        // Another popup leaving does not push out the one that is registered.
        if (listener == &popup) listener = nullptr;
    }
    bool IsReady() const override { return ready; }
    // Counts the request even when it is refused. No outcome follows from here: the test plays the
    // advert's end itself by calling AdRewarded or AdCanceled on the popup.
    bool Show() override {
        ++shown;
        return shows;
    }
};

// With the fixture's table the velocity picks the cost: 3 m/s falls below the first interval and
// is free, 7 m/s costs 1 point and 20 m/s costs 3. Out of 4 points, two hits at 20 make a wreck,
// and so do one at 20 and one at 7.
CarCollision Hit(float velocity, CollisionSource source = CollisionSource::Traffic) {
    CarCollision hit;
    hit.Source = source;
    hit.Velocity = velocity;
    hit.Direction = -1.0f;  // nose first
    return hit;
}

class RaceFlow : public testing::Test {
protected:
    // Prepares the tables, the services and a recipe for the scene, but builds no race. The recipe
    // runs inside Load, so a test can still change a table between SetUp and its first Load.
    void SetUp() override {
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        preset.m_Id = 7;
        preset.Config().MaxDurability = 4.0f;
        // Frontal hits: under 5 m/s free, 5–10 m/s 1 point, 10 m/s and up 3 points. No window.
        table.intervals = {{CollisionDirection::Frontal, 5.0f, 10.0f, 1.0f},
                           {CollisionDirection::Frontal, 10.0f, 1000.0f, 3.0f}};
        table.invulnerability = 0.0f;
        // Shares of the route: on 100 m the standard race must be past 10 m and the gate modes
        // past 30 m before a crash earns an offer.
        revive.MinDistance = 0.1f;
        revive.MinDistanceEvent = 0.3f;
        // The share of a stored record that a run has to beat. Against a distance record of 60 %
        // the bar is 0.8 × 60 = 48 %.
        revive.BestDriftScore = revive.TotalScore = revive.Distance = 0.8f;
        revive.DelayBeforeShow = 0.5f;
        engine.Services().Provide<PlayerCarMaker>(maker);
        engine.Services().Provide<IDailyTasks>(tasks);
        // Keeps the name of each event behind a mark for its sink, "G " for Game and "E " for
        // anything else. One action reported to both sinks therefore gives two entries, and their
        // order is part of what the tests compare.
        RaceAnalytics::Taps().AddListener("test", [this](const RaceAnalyticsDelivery& d) {
            events.push_back((d.sink == RaceAnalyticsDelivery::Sink::Game ? "G " : "E ") + d.name);
        });
        engine.RegisterScene("RaceFlow", [this](engine::Scene&) {
            engine::GameObject& system = engine::GameObject::Create("PositioningSystem");
            auto& route = system.AddComponent<StraightRoute>();
            route.Length = 100.0f;
            system.AddComponent<PositioningSystem>().m_PositioningPath = &route;
            engine::GameObject& start = engine::GameObject::Create("Start");
            start.transform().SetPosition({0.0f, 0.0f, 2.0f});
            engine::GameObject& object = engine::GameObject::Create("Race");
            auto& damage = object.AddComponent<DamageSystem>();
            // The tables are handed over by address and belong to the fixture, so every race of a
            // test shares them.
            damage.calculator.Set(&table);
            controller = &object.AddComponent<RaceController>();
            controller->CarPositions = {&start};
            controller->damage = &damage;
            controller->reviveConfig.Set(&revive);
            controller->bonusConfig.Set(&bonus);
            engine::GameObject& offer = engine::GameObject::Create("Revive Popup", &object.transform());
            popup = &offer.AddComponent<RevivePopup>();
            popup->controller = controller;
            popup->adverts = &adverts;
            countdown = &offer.AddComponent<engine::Text>();
            popup->Countdown = countdown;
            offer.SetActive(false);
            // Each load makes a new event, so a listener that a test adds to it lasts for one race
            // and has to be added after Load.
            controller->OnRevive = std::make_shared<Orrindale::Kestova::Events::VoidGameEvent>();
            controller->OnRevive->AddListener(&offer, "show", [&offer] { offer.SetActive(true); });
            // Health as the HUD would read it, from before the car exists.
            health.clear();
        });
    }

    // Loads the race with the loading record as a menu would leave it.
    void Load(int trackMode = 1, bool loading = true) {
        engine::Time::SetTimeScale(1.0f);  // as a restart leaves it, after a paused race
        WorldLoading& record = WorldLoading::Current();
        record.PlayerCar = loading ? &preset : nullptr;
        record.TrackMode = trackMode;
        record.MaxTrafficCars = 5;
        record.GameMode = 1;
        engine.LoadScene("RaceFlow");
        // Added after the scene is loaded, so the list holds the changes made by the test's
        // contacts and revives.
        controller->OnHealthChange->AddListener("test", [this](float h) { health.push_back(h); });
        car = controller->m_PlayerCar.get();
        if (car != nullptr) {
            // Switched off once the controller has the car, so that a step leaves speed, angle and
            // progress as the test set them.
            car->SetEnabled(false);
            tracker = car->gameObject().GetComponent<PositioningCar>();
            tracker->SetEnabled(false);
        }
        ends = 0;
        // Runs after the callbacks registered during the load. Counting the calls is how the tests
        // show that an end is reported once.
        controller->m_OnEndRaceAction.AddListener("test", [this] { ++ends; });
    }

    // Both distances move together, which reads as a car making progress. The telemetry test puts
    // ProgressDistance a metre behind the other to get the opposite.
    void SetProgress(float metres) {
        tracker->ProgressDistance = tracker->LastCorrectProgressDistance = metres;
    }
    // Goes in at the statistics, where a contact is scored, so no colliders or physics are needed.
    void Contact(const CarCollision& hit) { controller->PlayerCarStatistics->ScoreCollision(hit); }
    // The extra 0.05 s carries the clock over the end of the countdown, so the race has started
    // when this returns.
    void PastCountdown() { engine.StepSeconds(controller->CountdownTime + 0.05f); }

    void TearDown() override { engine::Resources::UnloadAll(); }

    engine::Engine engine;
    ::CarPreset preset;
    CarDamage table;
    ::Revive revive;
    ::BonusCoins bonus;
    ScriptedMaker maker;
    ScriptedAdverts adverts;
    RevivePopup* popup = nullptr;
    engine::Text* countdown = nullptr;
    Tasks tasks;
    RaceController* controller = nullptr;
    CarController* car = nullptr;
    PositioningCar* tracker = nullptr;
    std::vector<std::string> events;
    std::vector<float> health;
    int ends = 0;
};

}  // namespace

TEST_F(RaceFlow, PlacesTheChosenCarAndCountsDown) {
    // Starts as true so that the check below also fails if the callback never runs.
    bool startSawStarted = true;
    Load();
    controller->m_OnStartRaceAction.AddListener("test",
                                                [&] { startSawStarted = RaceController::RaceIsStarted(); });
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(car->gameObject().name(), "Player");
    EXPECT_NE(car->gameObject().GetComponent<UserControl>(), nullptr) << "the player's input is added";
    EXPECT_TRUE(RaceLink::IsPlayer(car->gameObject()));
    EXPECT_EQ(RaceLink::CurrentOrDefault().RaceCarId(), 7);
    EXPECT_TRUE(controller->Revive.IsAvailable);
    // The flag includes inactive children, so a smoke left switched off is still found and fails
    // the next check with its own message.
    auto* smoke = car->gameObject().GetComponentInChildren<EngineSmokes>(true);
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->gameObject().activeInHierarchy()) << "the smoke is switched on once placed";

    // Stops 0.1 s short of the start; the 0.2 s step below then ends 0.1 s past it, so the start
    // is pinned between the two.
    engine.StepSeconds(controller->CountdownTime - 0.1f);
    EXPECT_FALSE(RaceController::RaceIsStarted());
    EXPECT_TRUE(events.empty());
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(RaceController::RaceIsStarted());
    EXPECT_FALSE(startSawStarted) << "start callbacks still see the countdown";
    EXPECT_EQ(events, (std::vector<std::string>{"G LevelStart"}));
    EXPECT_EQ(tasks.heard.front(), "Reset");
}

TEST_F(RaceFlow, DamageByModeAndACrashDuringTheCountdownOnlyCosts) {
    struct Case {
        int mode;
        float durabilityAfter;
    };
    // Standard (0 plays as it), the gate modes: charged; long drift and training: free.
    const std::vector<Case> cases{{0, 1.0f}, {1, 1.0f}, {2, 4.0f}, {3, 4.0f}, {4, 1.0f}, {5, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Load(c.mode);
        // In a charged mode 4 − 3 leaves 1 point; in a free mode the car keeps its 4.
        Contact(Hit(20.0f));  // 3 of 4 points, during the countdown
        EXPECT_FLOAT_EQ(car->CurrentDurability, c.durabilityAfter);
        // The total comes to 6 of 4, enough for a crash once the race is running. Here it must
        // neither end the race nor open an offer.
        Contact(Hit(20.0f));
        EXPECT_FALSE(controller->m_GameIsEnded) << "nothing ends before the start";
        EXPECT_FALSE(controller->Revive.IsPending);
    }
    // Health is the share left, 1 − 3/4 = 0.25 and then 1 − 6/4 = −0.5. It is not clamped at zero,
    // so a reader of this event must expect negative values. Each load empties the list, which is
    // why mode 5 alone is left.
    EXPECT_EQ(health, (std::vector<float>{0.25f, -0.5f}));  // the last charged race, 3 then 6 of 4
}

TEST_F(RaceFlow, ACrashWorthSavingOffersOneReviveAndASecondCrashEndsTheRace) {
    Load();
    PastCountdown();
    // Half the route, well past the 10 m minimum, and no stored record stands in the way.
    SetProgress(50.0f);
    int offers = 0;
    controller->OnRevive->AddListener("test", [&] { ++offers; });
    Contact(Hit(20.0f));
    Contact(Hit(7.0f));   // 4 of 4: the crash
    Contact(Hit(20.0f));  // the same step, the revive already pending: ignored
    EXPECT_TRUE(controller->Revive.IsPending);
    // Availability is spent as the offer is made, not when the player accepts. That is what turns
    // the second crash below into an end.
    EXPECT_FALSE(controller->Revive.IsAvailable);
    EXPECT_TRUE(RaceController::InPause());
    EXPECT_EQ(controller->CrashSource(), CollisionSource::Traffic);
    EXPECT_EQ(ends, 0);
    // The delay is 0.5 s, so nothing may show at 0.4 s and the offer must be out by 0.6 s.
    engine.StepSeconds(0.4f);
    EXPECT_EQ(offers, 0);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(offers, 1) << "the popup shows DelayBeforeShow after the crash";

    // The controller is driven directly, with no choice made on the popup, so the events at the
    // end hold no accept or reject entry.
    controller->PauseRace();
    controller->RevivePlayer();
    controller->ResumeRace();
    EXPECT_FLOAT_EQ(car->CurrentDurability, 4.0f);
    EXPECT_FLOAT_EQ(health.back(), 1.0f);
    EXPECT_FALSE(RaceController::InPause());

    // After the revive the car has all 4 points again, so it takes two more hits to wreck it.
    Contact(Hit(20.0f));
    Contact(Hit(20.0f));
    EXPECT_TRUE(controller->m_GameIsEnded);
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Crash);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"G LevelStart", "E ActiveScreen", "E LevelFail", "G LevelFail"}))
        << "the popup's screen, then the fail: no second offer";
}

TEST_F(RaceFlow, EligibilityAtTheCrashFollowsTheModeAndTheDistance) {
    struct Case {
        const char* name;
        int mode;
        float progress;  // metres of 100
        bool offered;
    };
    // The minimum itself is not enough: 10 m of 100 is refused and 11 m is offered. The gate mode
    // uses its larger minimum, so 25 m, plenty in a standard race, is refused there and 31 m
    // passes.
    const std::vector<Case> cases{
        {"standard, past the minimum, no records", 1, 11.0f, true},
        {"standard, at the minimum", 1, 10.0f, false},
        {"gates, below their own minimum", 4, 25.0f, false},
        {"gates, past it", 4, 31.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Load(c.mode);
        PastCountdown();
        SetProgress(c.progress);
        Contact(Hit(20.0f));
        Contact(Hit(20.0f));
        // A crash does one of two things: it leaves an offer pending and the race alive, or it
        // ends the race at once.
        EXPECT_EQ(controller->Revive.IsPending, c.offered);
        EXPECT_EQ(controller->m_GameIsEnded, !c.offered);
    }
}

TEST_F(RaceFlow, TheTracksStoredRecordsDecideTheOfferInTheStandardMode) {
    auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
    Orrindale::Kestova::Saves::PlayerProfile::SetCurrentProfile(profile);
    // The track's aggregate: a 90 % run with big scores, which half a race beats in nothing.
    Orrindale::Kestova::Saves::ProfileRecords& best =
        Orrindale::Kestova::Saves::PlayerProfile::FindRecords(0);
    // The bars come to 8000 for a single drift and 72 % for the distance. This run has no drift
    // score and stands at 50 %, so it beats neither.
    best.SingleDrift = 10000;
    best.AllDrifts = 4000000000u;  // beyond an int: read saturated, never negative
    best.Distance = 90;
    Load();
    PastCountdown();
    SetProgress(50.0f);
    Contact(Hit(20.0f));
    Contact(Hit(20.0f));
    EXPECT_FALSE(controller->ReviveOffered());
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Crash);
    EXPECT_FLOAT_EQ(controller->records.Distance, 0.9f);
    // 4,000,000,000 does not fit in an int, whose maximum is 2,147,483,647. A plain conversion
    // could turn negative, and then any score would beat the record.
    EXPECT_EQ(controller->records.TotalScore, std::numeric_limits<int>::max());

    best.Distance = 60;  // 0.8 of 60 % is 48 %: half the route beats it
    Load();
    PastCountdown();
    SetProgress(50.0f);
    Contact(Hit(20.0f));
    Contact(Hit(20.0f));
    // The score records are unchanged, so beating one record is enough for an offer.
    EXPECT_TRUE(controller->ReviveOffered());
    // The profile is set through a static call and outlives the fixture, so it is taken out again;
    // otherwise a later test in the same process would play against these records.
    Orrindale::Kestova::Saves::PlayerProfile::SetCurrentProfile(nullptr);
}

TEST_F(RaceFlow, LeavingTheRoadEndsByModeAndTheEndRunsOnce) {
    Load(1);
    PastCountdown();
    SetProgress(50.0f);
    // At 50 m a crash would have earned an offer. In the standard mode a fall goes straight to the
    // end instead.
    RaceLink::CurrentOrDefault().PlayerOutOfBounds();
    EXPECT_EQ(controller->EndReason(), RaceEndReason::OutOfBounds);
    EXPECT_EQ(ends, 1);
    // Sliding off after the end, or the finish after that, pays nothing twice.
    RaceLink::CurrentOrDefault().EndRace();
    controller->EndRaceInProgress();
    RaceLink::CurrentOrDefault().PlayerOutOfBounds();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"G LevelStart"})) << "no LevelFail for a fall";

    events.clear();
    Load(2);  // training: a fall is a crash
    PastCountdown();
    // Below the 10 m minimum, so the crash made of the fall ends the race at once instead of
    // opening an offer.
    SetProgress(5.0f);  // not worth a revive
    RaceLink::CurrentOrDefault().PlayerOutOfBounds();
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Crash);
    EXPECT_EQ(controller->CrashSource(), CollisionSource::OutOfBounds);
    EXPECT_EQ(events, (std::vector<std::string>{"G LevelStart", "E LevelFail", "G LevelFail"}));

    Load(1);
    PastCountdown();
    RaceLink::CurrentOrDefault().EndRace();
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Finish);
    RaceLink::CurrentOrDefault().PlayerOutOfBounds();
    EXPECT_EQ(ends, 1) << "finish then off pays once";
}

TEST_F(RaceFlow, EndListRunsInRegistrationOrder) {
    Load();
    PastCountdown();
    std::vector<std::string> order;
    // Added after Load, so it comes behind the callbacks the race registered for itself. It must
    // find their work done: the race marked as ended and the statistics closed. A listener that
    // reads final results relies on this order.
    controller->m_OnEndRaceAction.AddListener("order", [&] {
        order.push_back(controller->m_GameIsEnded ? "ended first" : "not ended");
        order.push_back(controller->PlayerCarStatistics->IsFinished() ? "statistics finished" : "running");
    });
    controller->EndRace(RaceEndReason::TimeLimit);
    EXPECT_EQ(order, (std::vector<std::string>{"ended first", "statistics finished"}));
    EXPECT_EQ(controller->EndReason(), RaceEndReason::TimeLimit);
}

TEST_F(RaceFlow, AnEndFromNoRaceRuleIsAnEventsAndTheFirstReasonStays) {
    Load();
    PastCountdown();
    controller->EndRaceInProgress();  // as a gate controller ends an event race
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Event);
    // The second call neither replaces the reason nor runs the end callbacks again.
    controller->EndRace(RaceEndReason::TimeLimit);
    EXPECT_EQ(controller->EndReason(), RaceEndReason::Event);
    EXPECT_EQ(ends, 1);
}

TEST_F(RaceFlow, AStoppedCarDrivingItselfGetsItsAutopilotBackWhenTheRaceResumes) {
    Load();
    // Added by hand, since the scripted maker builds a car without an autopilot.
    auto& pilot = car->gameObject().AddComponent<Autopilot>();
    PastCountdown();
    SetProgress(50.0f);
    Contact(Hit(20.0f));
    Contact(Hit(20.0f));
    ASSERT_TRUE(controller->Revive.IsPending);
    EXPECT_FALSE(pilot.enabled()) << "the offer stops the car";
    EXPECT_FALSE(car->gameObject().GetComponent<UserControl>()->enabled());
    EXPECT_GT(car->CurrentHandbrake, 0.0f);
    // Resumes without reviving: what counts here is which control comes back. With an autopilot on
    // the car it is switched on again and the player's input stays off, or both would steer.
    controller->ResumeRace();
    EXPECT_TRUE(pilot.enabled());
    EXPECT_FALSE(car->gameObject().GetComponent<UserControl>()->enabled())
        << "the autopilot keeps the keys off";
}

TEST_F(RaceFlow, ASceneOpenedDirectlyKeepsItsCarWithoutARevive) {
    engine.RegisterScene("Direct", [this](engine::Scene&) {
        engine::GameObject& object = engine::GameObject::Create("Race");
        // The controller is added before the car exists, so it has to find the car after the whole
        // scene is built. This scene does not go through Load, so the fixture's car, tracker and
        // popup stay null.
        controller = &object.AddComponent<RaceController>();
        engine::GameObject& placed = engine::GameObject::Create("PlayerCar");
        placed.AddComponent<CarController>();
        placed.AddComponent<UserControl>();
    });
    WorldLoading::Current().PlayerCar = nullptr;
    engine.LoadScene("Direct");
    ASSERT_NE(controller->m_PlayerCar.get(), nullptr);
    // The placed car keeps its own name, while a car made for the race is renamed to "Player".
    EXPECT_EQ(controller->m_PlayerCar->gameObject().name(), "PlayerCar");
    EXPECT_EQ(maker.made, 0);
    EXPECT_FALSE(controller->Revive.IsAvailable);
    EXPECT_NE(controller->PlayerCarStatistics, nullptr);
}

TEST_F(RaceFlow, ThePlayersAdvertBonusFollowsTheBonusConfiguration) {
    bonus.ScoreMultiplier = 1.5f;
    Load();
    CarStatisticsDriftRegime& stats = *controller->PlayerCarStatistics;
    stats.CloseOvertakes = 3;
    SetProgress(40.0f);  // 40 % of the 100 m route
    // Indexed by the best multiplier reached: 3 picks 2.0, and 3 × 2 gives the 6 in the sum below.
    const float coefficients[] = {0.0f, 0.0f, 0.0f, 2.0f};
    stats.MaxMultiplier = 3;
    // The 10 is paid per overtake (3 × 10 = 30) and the 1 per percent of the route (40 × 1 = 40).
    // With no drift score, the first two rates add nothing.
    stats.ComputeEarnedCoins(0.5f, 0.25f, 10.0f, 1.0f, coefficients);
    // 30 overtakes + 40 distance + 6 multiplier = 76; the car and track multiply by 1.
    EXPECT_EQ(stats.TotalCoins, 76);
    // 76 × 1.5 = 114, the multiplier coming from the bonus table set before the load.
    EXPECT_EQ(stats.BonusCoins, 114);
}

TEST_F(RaceFlow, NoDurabilityReadsTheCarDefault) {
    preset.Config().MaxDurability = 0.0f;
    Load();
    // Opened after the load, so the single error counted below comes from this call to Durability.
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(controller->Durability(), 5.0f);
    EXPECT_EQ(capture.Messages(engine::LogType::Error).size(), 1u);
}

namespace {

using Orrindale::Kestova::Saves::PlayerProfile;

// Adds to the race what the popup's choices need: a 5 second count, a price of 3 gold bars and a
// profile holding 10 of them.
class RevivePopupFlow : public RaceFlow {
protected:
    void SetUp() override {
        RaceFlow::SetUp();
        revive.Countdown = 5;
        revive.Price = 3;
        auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
        profile->GoldBars = 10;
        PlayerProfile::SetCurrentProfile(profile);
        Orrindale::Kestova::Saves::SaveSystem::GetInstance()->KeepInMemory = true;
    }
    // A race past the countdown, wrecked far enough along to be offered a revive, the popup up.
    void Wreck() {
        Load();
        PastCountdown();
        SetProgress(50.0f);
        Contact(Hit(20.0f));
        Contact(Hit(20.0f));
        engine.StepSeconds(0.6f);
        ASSERT_TRUE(popup->gameObject().activeInHierarchy());
        ASSERT_TRUE(popup->IsRunning);
        events.clear();
    }
    // Tells something only after Wreck, since an untouched car also has its 4 points and nothing
    // pending.
    bool Revived() const { return car->CurrentDurability == 4.0f && !controller->Revive.IsPending; }
    std::vector<std::string> Names() const { return events; }
};

}  // namespace

TEST_F(RevivePopupFlow, TheAdvertsRewardRevivesOnceAndALateRewardDoesNothing) {
    Wreck();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the show pauses the race";
    popup->AdvertRevive();
    EXPECT_EQ(adverts.shown, 1);
    EXPECT_FALSE(popup->IsRunning);
    EXPECT_FALSE(popup->CanPay()) << "no paying while the advert plays";
    // The reward is what revives. Starting the advert merely stops the count and blocks paying, so
    // no revive can be had by opening one and leaving.
    popup->AdRewarded("LevelRevive", 1.0);
    EXPECT_TRUE(Revived());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(popup->gameObject().activeInHierarchy());
    EXPECT_EQ(controller->Choice, RaceController::ReviveChoice::Advert);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"E LevelAcceptRevive", "G LevelAcceptRevive", "E LevelRevive",
                                        "G LevelRevive", "G RewardedVideo", "E ActiveScreen", "G RaceFlow"}));
    events.clear();
    // The offer is closed by now, so a repeated reward reports nothing and a late purchase leaves
    // all 10 gold bars in place.
    popup->AdRewarded("LevelRevive", 1.0);
    popup->BuyRevive();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(PlayerProfile::GoldBars(), 10u);
    EXPECT_FALSE(controller->m_GameIsEnded);
}

TEST_F(RevivePopupFlow, ACancelledOrUnshownAdvertGoesBackToTheCountdownWhereItStopped) {
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "cancelled" : "failed to show");
        // A refusal comes back from Show itself with no callback after it, so AdvertRevive must
        // restart the count on its own. The cancelled case restarts it from AdCanceled.
        adverts.shows = shows;
        Wreck();
        engine.Step(1.5f);
        // Read from the popup instead of worked out, because the steps in Wreck may already have
        // used part of the count. The race is paused, yet the count runs on.
        const float left = popup->RemainingSeconds;
        popup->AdvertRevive();
        if (shows) {
            engine.Step(2.0f);  // watching: the count stands still
            popup->AdCanceled();
        }
        EXPECT_TRUE(popup->IsRunning);
        EXPECT_FLOAT_EQ(popup->RemainingSeconds, left);
        EXPECT_TRUE(popup->CanWatch());
        EXPECT_FALSE(Revived());
        popup->AdRewarded("LevelRevive", 1.0);  // no advert playing any more
        EXPECT_FALSE(Revived());
    }
}

TEST_F(RevivePopupFlow, PayingNeedsTheGoldBarsAndPaysOnce) {
    Wreck();
    // One gold bar short of the price of 3.
    PlayerProfile::GoldBars() = 2;
    popup->RefreshInterface();
    EXPECT_FALSE(popup->CanPay());
    popup->BuyRevive();
    EXPECT_EQ(PlayerProfile::GoldBars(), 2u);
    EXPECT_FALSE(Revived());

    PlayerProfile::GoldBars() = 4;
    // The balance was changed without a refresh, so the purchase has to look at it afresh. 4 − 3
    // leaves 1; the second purchase and the rejection then meet a closed offer and change nothing.
    popup->BuyRevive();
    popup->BuyRevive();
    popup->RejectRevive();
    EXPECT_EQ(PlayerProfile::GoldBars(), 1u);
    EXPECT_TRUE(Revived());
    EXPECT_FALSE(controller->m_GameIsEnded);
    EXPECT_EQ(controller->Choice, RaceController::ReviveChoice::Gold);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[1], "G LevelBuyRevive");
}

TEST_F(RevivePopupFlow, DecliningOrLettingItRunOutEndsTheRaceWithoutAFail) {
    Wreck();
    popup->RejectRevive();
    EXPECT_EQ(controller->EndReason(), RaceEndReason::ReviveDeclined);
    EXPECT_EQ(controller->Choice, RaceController::ReviveChoice::Declined);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E LevelRejectRevive", "G LevelRejectRevive"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Wreck();
    // Real time runs the count while the race stands still; the text follows the whole seconds left.
    ASSERT_NE(countdown, nullptr);
    std::vector<std::string> shown{countdown->text};
    // The limit of 20 half seconds makes a count that never runs out fail instead of hanging the
    // test.
    for (int i = 0; i < 20 && !controller->m_GameIsEnded; ++i) {
        engine.Step(0.5f);
        shown.push_back(countdown->text);
    }
    // The first text plus ten steps of half a second, 5 s in all. The seconds left are rounded up,
    // so each number stands for two steps and 0 appears only when the time is gone.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "5", "4", "4", "3", "3", "2", "2", "1", "1", "0"}));
    EXPECT_EQ(controller->EndReason(), RaceEndReason::ReviveExpired);
    EXPECT_EQ(controller->Choice, RaceController::ReviveChoice::Expired);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E LevelReviveExpired", "G LevelReviveExpired"}));
}

// A choice made as the countdown starts (the executable's --revive) closes the offer before its
// first frame; the screen it showed is reported all the same, first, and only once.
TEST_F(RevivePopupFlow, AChoiceAsTheCountdownStartsStillReportsTheOffersScreenFirst) {
    Load();
    PastCountdown();
    SetProgress(50.0f);
    // Rejects from inside the popup's own start, so the popup has to cope with being closed before
    // that start has finished. Wreck cannot be used here, since it asserts that the popup is still
    // up.
    popup->CountdownStarted.AddListener("choice", [this] { popup->RejectRevive(); });
    events.clear();
    Contact(Hit(20.0f));
    Contact(Hit(20.0f));
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(popup->gameObject().activeInHierarchy());
    EXPECT_EQ(controller->EndReason(), RaceEndReason::ReviveDeclined);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"E ActiveScreen", "E LevelRejectRevive", "G LevelRejectRevive"}));
}

namespace {

// The race as a replay sees it: started and ended as the recorded row says, scoring by the
// game's defaults, as the race controller's statistics do for a car without its own thresholds.
struct ReplayRace : StatisticsRace {
    bool started = false;
    bool ended = false;
    engine::CallbackList<> start, end;
    bool RaceIsStarted() const override { return started; }
    bool RaceIsEnded() const override { return ended; }
    engine::CallbackList<>& OnStartRaceAction() override { return start; }
    engine::CallbackList<>& OnEndRaceAction() override { return end; }
};

// Gives one map per line, from column name to the text of the cell. Cells are split at plain
// commas, without quoting. A short line leaves its last columns out of the map, so a later at() on
// them throws; cells beyond the header are dropped.
std::vector<std::map<std::string, std::string>> ReadRows(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> columns;
    std::istringstream header(line);
    for (std::string c; std::getline(header, c, ',');) columns.push_back(c);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::istringstream values(line);
        std::map<std::string, std::string> row;
        std::size_t i = 0;
        for (std::string v; std::getline(values, v, ',') && i < columns.size(); ++i) row[columns[i]] = v;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The race's telemetry columns are enough to run the drift rules again and land on every recorded
// value: the inputs the statistics read (stat_speed, stat_angle with velocity_angle's side,
// making_progress, the race state, the rise of collisions) give back in_drift, the multiplier, its
// score and the banked totals, row by row and exactly.
TEST_F(RaceFlow, TheTelemetryAloneReplaysTheDriftScoring) {
    testing_support::TempDir dir;
    const std::string path = (dir.Path() / "race.csv").string();
    std::string error;
    std::shared_ptr<TelemetryLog> log = TelemetryLog::Open(path, error);
    ASSERT_NE(log, nullptr) << error;
    Load();
    auto& telemetry = car->gameObject().AddComponent<CarTelemetry>();
    telemetry.Log = log;
    // One place after the controller, so a row is written once the controller has run its part of
    // the same step. Written earlier, it would pair this step's inputs with the previous step's
    // scores.
    telemetry.SetExecutionOrder(RaceController::kExecutionOrder + 1);

    struct Slide {
        int frames;
        float angle, speed;
        bool progress = true;
    };
    // 690 frames in all, covering what the rules depend on: a long drift, one at another angle and
    // speed, a short straightening of 20 frames, a drift to the other side, one that makes no
    // progress, and a straight end that lets the score be banked.
    const std::vector<Slide> script{{200, 45.0f, 20.0f},  {140, 40.0f, 24.0f},        {20, 5.0f, 20.0f},
                                    {120, -42.0f, 25.0f}, {40, -30.0f, 22.0f, false}, {90, 50.0f, 18.0f},
                                    {80, 3.0f, 30.0f}};
    float distance = 10.0f;
    int frame = 0;
    for (const Slide& slide : script)
        for (int i = 0; i < slide.frames; ++i, ++frame) {
            car->VelocityAngle = slide.angle;
            car->CurrentSpeed = slide.speed;
            // Steps are 1/60 s, so 24 m/s adds 0.4 m a frame. While the car makes no progress the
            // distance is held and the tracker reads a metre behind it.
            if (slide.progress) distance += slide.speed / 60.0f;
            tracker->ProgressDistance = slide.progress ? distance : distance - 1.0f;
            tracker->LastCorrectProgressDistance = distance;
            // The first three slides take 360 frames, so this lands 40 frames into the drift to
            // the other side.
            if (frame == 400) Contact(Hit(3.0f));  // a scrape in the second drift: banked, free
            engine.Step();
        }
    ASSERT_TRUE(log->Close(error)) << error;
    // Without points scored, the comparison below would agree on zeros and prove nothing.
    ASSERT_GT(controller->PlayerCarStatistics->TotalScore, 0.0f);
    ASSERT_EQ(controller->PlayerCarStatistics->Collisions, 1);

    engine::GameObject& replayObject = engine::GameObject::Create("Replay");
    auto& replayCar = replayObject.AddComponent<CarController>();
    auto& replayTracker = replayObject.AddComponent<PositioningCar>();
    replayCar.SetEnabled(false);
    replayTracker.SetEnabled(false);
    ReplayRace replay;
    CarStatisticsDriftRegime stats(replayCar, replay);
    const auto rows = ReadRows(path);
    ASSERT_GT(rows.size(), 500u);
    int collisions = 0, drifting = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& row = rows[k];
        SCOPED_TRACE("row " + std::to_string(k + 1));
        // State 1 is the running race and 3 the ended one. Rows with another value, such as those
        // of the countdown, leave both flags off.
        replay.started = row.at("race_state") == "1";
        replay.ended = row.at("race_state") == "3";
        // stat_angle carries the size and velocity_angle the side. The sign is taken from the
        // text, so "-0" still counts as the negative side, which a numeric comparison with zero
        // would miss.
        const float side = row.at("velocity_angle").front() == '-' ? -1.0f : 1.0f;
        replayCar.VelocityAngle = side * std::stof(row.at("stat_angle"));
        replayCar.CurrentSpeed = std::stof(row.at("stat_speed"));
        // What matters is whether ProgressDistance has fallen behind, so any fixed pair does: 10
        // against 10 is progress, 9 against 10 is not.
        replayTracker.LastCorrectProgressDistance = 10.0f;
        replayTracker.ProgressDistance = row.at("making_progress") == "1" ? 10.0f : 9.0f;
        // The column is a running total, so its rise since the last row is the number of contacts
        // to repeat: from 0 to 1 is one. They go in before the update, as the recording made its
        // contact before the step.
        for (int c = std::stoi(row.at("collisions")); collisions < c; ++collisions)
            stats.ScoreCollision(Hit(3.0f));
        stats.FixedUpdate();
        drifting += stats.InDrift ? 1 : 0;
        // Each check stops the test at the first row that differs, because the state carries over
        // and every later row could differ for the same cause. Floats are compared exactly, so the
        // log must write them with enough digits to read back the same value.
        ASSERT_EQ(stats.InDrift ? "1" : "0", row.at("in_drift"));
        ASSERT_EQ(stats.CurrentMultiplier, std::stoi(row.at("current_multiplier")));
        ASSERT_EQ(stats.CurrentMultiplierScore, std::stof(row.at("multiplier_score")));
        ASSERT_EQ(stats.CurrentScore, std::stof(row.at("current_score")));
        ASSERT_EQ(stats.TotalScore, std::stof(row.at("total_score")));
        ASSERT_EQ(stats.BestScore, std::stof(row.at("best_score")));
        ASSERT_EQ(stats.MaxMultiplier, std::stoi(row.at("max_multiplier")));
    }
    // Guards against a script that hardly drifts, where most rows would match trivially.
    EXPECT_GT(drifting, 200);
    EXPECT_EQ(stats.TotalScore, controller->PlayerCarStatistics->TotalScore);
}

// The race's preloader behind the popup: its outcomes reach the popup that registered, and only
// while it is registered.
TEST_F(RevivePopupFlow, TheRacesPreloaderHandsItsOutcomesToThePopup) {
    Wreck();
    auto& preloader =
        engine::GameObject::Create("Race Adverts").AddComponent<Orrindale::Kestova::Adverts::RaceAdverts>();
    PreloaderReviveAdverts source(preloader);
    // The popup is already up and registered with the scripted adverts, so changing the pointer
    // alone would not register it here. Switching it off and on does.
    popup->adverts = &source;
    popup->gameObject().SetActive(false);
    popup->gameObject().SetActive(true);  // registers with the preloader as it shows again
    ASSERT_EQ(preloader.Listeners.size(), 1u);
    EXPECT_FALSE(source.IsReady()) << "no advert manager: nothing is ever ready";
    EXPECT_FALSE(popup->CanWatch());
    // A refresh from the preloader reaches the popup's buttons.
    auto& reject = popup->gameObject().AddComponent<engine::Button>();
    popup->Reject = &reject;
    // A marker: a refresh that arrives sets it back to true, and one that does not leaves it
    // false.
    reject.interactable = false;
    preloader.RefreshInterface();
    EXPECT_TRUE(reject.interactable);
    popup->gameObject().SetActive(false);
    EXPECT_TRUE(preloader.Listeners.empty());
    reject.interactable = false;
    preloader.RefreshInterface();
    EXPECT_FALSE(reject.interactable) << "a popup that left hears nothing";
    // The source is local to this test and is gone when it returns, while the popup lives on with
    // the scene, so the pointer is cleared first.
    popup->adverts = nullptr;
}
