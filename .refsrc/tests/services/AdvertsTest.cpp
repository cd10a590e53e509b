// Adverts end to end over the advertising stand-in, on the run-time clock of a headless engine
// (1/60 s a frame): interstitial pacing, rewarded videos through the preloaders, the listener
// stack across a scene change, and the screens' fan-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RemoteConfigRegistry.h"
#include "core/events/VoidGameEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/WallClock.h"
#include "platform/AdvertOverlay.h"
#include "platform/AdvertsSettings.h"
#include "platform/LocalAdvertising.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "services/adverts/Config.h"
#include "services/adverts/Disabler.h"
#include "services/adverts/EarlyLoader.h"
#include "services/adverts/MenuAdverts.h"
#include "services/adverts/RaceAdverts.h"
#include "services/adverts/library/AdManager.h"
#include "services/adverts/library/Config.h"
#include "services/adverts/library/Interstitial.h"
#include "services/adverts/library/NullInterstitial.h"
#include "services/adverts/library/RewardedVideo.h"
#include "services/adverts/library/RewardedVideoUnit.h"
#include "services/adverts/library/ServiceInterstitial.h"
#include "services/adverts/library/ServiceProvider.h"
#include "services/adverts/library/ServiceRewardedVideo.h"
#include "services/adverts/library/TestingDevices.h"
#include "services/adverts/ui/AdvertsProvider.h"
#include "services/adverts/ui/EventBasedProvider.h"

using Fennmark::Adverts::AdManager;
using Fennmark::Adverts::Interstitial;
using Fennmark::Adverts::NullInterstitial;
using Fennmark::Adverts::RewardedVideoListener;
using Orrindale::Kestova::Adverts::AdvertPreloader;
using Orrindale::Kestova::Adverts::MenuAdverts;
using Orrindale::Kestova::Adverts::RaceAdverts;

namespace {

// Writes down what it hears, by name.
struct Spy : RewardedVideoListener {
    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> own;

    explicit Spy(std::string n = "spy", std::vector<std::string>* shared = nullptr)
        : name(std::move(n)), journal(shared) {}
    void Note(const std::string& what) {
        own.push_back(what);
        if (journal != nullptr) journal->push_back(name + " " + what);
    }
    void AdLoaded() override { Note("loaded"); }
    void AdClosed() override { Note("closed"); }
    void AdCanceled() override { Note("canceled"); }
    void AdRewarded(const std::string& reward, double amount) override {
        Note("rewarded " + reward + " " + std::to_string(static_cast<int>(amount)));
    }
    void AdFailedToLoad() override { Note("failed"); }
    void RefreshInterface() override { Note("refresh"); }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(own.begin(), own.end(), what));
    }
};

struct AdvertsRig : ::testing::Test {
    engine::Engine engine;
    platform::MainThreadQueue queue;
    std::unique_ptr<platform::LocalAdvertising> service;
    Fennmark::Adverts::Config config;
    Fennmark::Adverts::RewardedVideoUnit unit;
    AdManager* manager = nullptr;

    AdvertsRig() {
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        config.InterstitialTimeout = 120.0f;
        unit.serviceUnitId = "unit-revive";
        unit.editorRewardType = "Revive";
        unit.editorRewardAmount = 1.0;
        unit.SetName("Revive");
    }

    // The game's advert object, over a stand-in with these settings (JSON of the --adverts file).
    void Start(const std::string& settings) {
        platform::AdvertsSettings s;
        std::string error;
        ASSERT_TRUE(platform::AdvertsSettings::FromJsonText(settings, s, error)) << error;
        service = std::make_unique<platform::LocalAdvertising>(queue, s, 7, true);
        platform::IAdvertising::SetCurrent(service.get());
        engine::GameObject& object = engine::GameObject::Create("Adverts");
        object.AddComponent<Fennmark::Adverts::ServiceProvider>();
        manager = &object.AddComponent<AdManager>();
        manager->Config = &config;
        engine.Step();  // the manager starts waiting
    }
    ~AdvertsRig() override { platform::IAdvertising::SetCurrent(nullptr); }

    void RunSeconds(double seconds) {
        const double end = engine.clock.runTime + seconds;
        while (engine.clock.runTime < end - 1e-9) engine.Step();
    }
    // A scene change behind an interstitial: whether the load went on, and at once.
    struct Change {
        bool real = false;       // the real interstitial was handed out
        bool continued = false;  // the load's continuation ran
    };
    std::shared_ptr<Change> ChangeScene() {
        auto change = std::make_shared<Change>();
        Interstitial& shown = manager->GetInterstitialAd([change] { change->continued = true; });
        change->real = dynamic_cast<NullInterstitial*>(&shown) == nullptr;
        shown.Show();
        return change;
    }
    // Steps until the overlay has gone and the application resumed.
    void RunUntilResumed(double limit = 60.0) {
        const double end = engine.clock.runTime + limit;
        while (engine.framesSuspended() && engine.clock.runTime < end) engine.Step();
        engine.Step();
    }
    template <class T>
    T& Preloader(const char* name = "Preloader") {
        auto& p = engine::GameObject::Create(name).AddComponent<T>();
        p.AdUnit = &unit;
        p.MaxAdRequests = 3;
        return p;
    }
};

// Interstitial pacing on unscaled time, from a 120 s interval.
TEST_F(AdvertsRig, InterstitialsArePacedByTheInterval) {
    Start(R"({"interstitial": {"loadSeconds": 1, "closeAfterSeconds": 5}})");
    RunSeconds(60.0);
    auto early = ChangeScene();
    EXPECT_FALSE(early->real);
    EXPECT_TRUE(early->continued);  // at once, through the null interstitial
    EXPECT_EQ(service->Requests(), 0);

    RunSeconds(70.0);  // 130 s: the interval passed at 120 and the advert loaded a second later
    EXPECT_EQ(service->Requests(), 1);
    EXPECT_TRUE(manager->isReady);
    auto late = ChangeScene();
    EXPECT_TRUE(late->real);
    EXPECT_FALSE(late->continued);  // the advert owns the screen first
    EXPECT_TRUE(engine.framesSuspended());
    RunSeconds(4.9);
    EXPECT_FALSE(late->continued);
    RunUntilResumed();
    EXPECT_TRUE(late->continued);
    EXPECT_FALSE(engine.framesSuspended());

    // Closed: the next interstitial is one whole interval away.
    EXPECT_TRUE(manager->isWaiting);
    RunSeconds(100.0);
    EXPECT_FALSE(ChangeScene()->real);
    EXPECT_EQ(service->Requests(), 1);
}

TEST_F(AdvertsRig, PacingCountsUnscaledTimeSoAPausedGameStillGetsItsInterstitial) {
    Start(R"({"interstitial": {"loadSeconds": 1}})");
    engine.clock.timeScale = 0.0f;
    RunSeconds(119.0);
    EXPECT_TRUE(manager->isWaiting);
    RunSeconds(3.0);
    EXPECT_FALSE(manager->isWaiting);
    EXPECT_TRUE(manager->isReady);
}

TEST_F(AdvertsRig, ARewardedVideoPostponesTheNextInterstitialByAFullInterval) {
    Start(R"({"interstitial": {"loadSeconds": 1}, "rewarded": {"loadSeconds": 1, "videoSeconds": 3}})");
    auto& preloader = Preloader<RaceAdverts>();
    Spy spy;
    preloader.AddListener(spy);
    RunSeconds(117.0);  // the interval ends at 120; a video is watched just before it
    ASSERT_TRUE(preloader.IsReady());
    preloader.Show();
    RunUntilResumed();
    EXPECT_EQ(spy.own, (std::vector<std::string>{"loaded", "rewarded Revive 1", "closed"}));
    RunSeconds(10.0);  // 130 s after the start
    EXPECT_FALSE(ChangeScene()->real);
    EXPECT_TRUE(manager->isWaiting);
    EXPECT_EQ(service->Requests() - 2, 0);  // the two videos (one preloaded again), no interstitial
    RunSeconds(115.0);
    EXPECT_TRUE(ChangeScene()->real);
}

TEST_F(AdvertsRig, WithoutFillsTheScenesStillChangeAndEachRequestComesAnIntervalLater) {
    Start(R"({"interstitial": {"fillRate": 0, "loadSeconds": 1}, "rewarded": {"fillRate": 0}})");
    RunSeconds(125.0);
    EXPECT_EQ(service->Requests(), 1);
    EXPECT_FALSE(manager->isReady);
    auto change = ChangeScene();
    EXPECT_FALSE(change->real);
    EXPECT_TRUE(change->continued);
    RunSeconds(110.0);
    EXPECT_EQ(service->Requests(), 1);
    RunSeconds(15.0);
    EXPECT_EQ(service->Requests(), 2);
    EXPECT_TRUE(ChangeScene()->continued);
}

// An interstitial the service cannot show takes the close path: the scene load goes on.
TEST_F(AdvertsRig, AnInterstitialThatCannotShowClosesAtOnce) {
    engine::WallClock::SetTo(1'767'225'600);
    Start(R"({"interstitial": {"loadSeconds": 1, "expireSeconds": 60, "showFails": false}})");
    RunSeconds(125.0);
    ASSERT_TRUE(manager->isReady);
    engine.Suspend(120.0);  // the advert expired while the device slept
    auto change = ChangeScene();
    EXPECT_TRUE(change->real);
    EXPECT_TRUE(change->continued);
    EXPECT_FALSE(engine.framesSuspended());
    EXPECT_FALSE(manager->isReady);
    // The next one loads one interval later.
    RunSeconds(121.5);
    EXPECT_EQ(service->Requests(), 2);
    EXPECT_TRUE(manager->isReady);
}

TEST_F(AdvertsRig, AnInterstitialThatFailsOnTheScreenClosesWithTheAnswer) {
    Start(R"({"interstitial": {"loadSeconds": 1, "showFails": true}})");
    RunSeconds(125.0);
    auto change = ChangeScene();
    EXPECT_TRUE(change->real);
    EXPECT_FALSE(change->continued);
    engine.StepFrames(2);
    EXPECT_TRUE(change->continued);
    EXPECT_FALSE(manager->isReady);
}

TEST_F(AdvertsRig, DisabledAdvertsRequestNoInterstitialUntilEnabled) {
    Start(R"({"interstitial": {"loadSeconds": 1}})");
    manager->DisableAdverts();
    RunSeconds(200.0);
    EXPECT_EQ(service->Requests(), 0);
    EXPECT_FALSE(ChangeScene()->real);
    manager->EnableAdverts();
    EXPECT_TRUE(manager->isWaiting);
    RunSeconds(122.0);
    EXPECT_EQ(service->Requests(), 1);
    EXPECT_TRUE(ChangeScene()->real);
}

TEST_F(AdvertsRig, SkippingTheWaitEndsItOnceTheTimerExceedsTheInterval) {
    Start(R"({"interstitial": {"loadSeconds": 0}})");
    manager->SkipWaiting();
    EXPECT_FLOAT_EQ(manager->timePassed, 120.0f);
    EXPECT_TRUE(manager->isWaiting);  // equal is not past
    engine.Step();
    EXPECT_FALSE(manager->isWaiting);
    EXPECT_EQ(service->Requests(), 1);
}

// Three failed attempts on consecutive physics steps, one report, then silence; none while paused.
TEST_F(AdvertsRig, APreloaderTriesThreeTimesThenWaitsForANewCycle) {
    Start(R"({"rewarded": {"fillRate": 0, "loadSeconds": 0}})");
    engine.clock.timeScale = 0.0f;
    auto& preloader = Preloader<RaceAdverts>();
    Spy spy;
    preloader.AddListener(spy);
    RunSeconds(2.0);
    EXPECT_EQ(service->Requests(), 0);

    engine.clock.timeScale = 1.0f;
    std::vector<std::int64_t> requestSteps;
    for (int frame = 0; frame < 120; ++frame) {
        const int before = service->Requests();
        engine.Step();
        if (service->Requests() > before) requestSteps.push_back(engine.clock.fixedStepCount);
    }
    // Each failure is heard in the frame after its request, after that frame's step: the next
    // attempt is at the step after that one (50 steps a second against 60 frames).
    ASSERT_EQ(requestSteps.size(), 3u);
    EXPECT_LE(requestSteps[1] - requestSteps[0], 2);
    EXPECT_LE(requestSteps[2] - requestSteps[1], 2);
    EXPECT_EQ(spy.own, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(preloader.IsFailedToLoad());

    RunSeconds(30.0);
    EXPECT_EQ(service->Requests(), 3);
    preloader.Reset();  // as a restarted scene does
    RunSeconds(0.5);
    EXPECT_EQ(service->Requests(), 6);
    EXPECT_EQ(spy.Count("failed"), 2);
}

// What a rewarded video reports to the preloader's listeners, through the resume from its pause.
TEST_F(AdvertsRig, RewardedOutcomesThroughTheResume) {
    struct Case {
        const char* name;
        const char* settings;
        double sleep;  // a suspend between loading and showing
        std::vector<std::string> heard;
    } cases[] = {
        {"watched",
         R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 2}, "viewer": "watch"})",
         0.0,
         {"loaded", "rewarded Revive 1", "closed"}},
        {"skipped",
         R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 2}, "viewer": "skip"})",
         0.0,
         {"loaded", "canceled"}},
        {"expired",
         R"({"rewarded": {"loadSeconds": 0, "expireSeconds": 60}, "viewer": "watch"})",
         3600.0,
         {"loaded", "canceled"}},
        {"failing to show",
         R"({"rewarded": {"loadSeconds": 0, "showFails": true}, "viewer": "watch"})",
         0.0,
         {"loaded", "canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WallClock::SetTo(1'767'225'600);
        Start(c.settings);
        auto& preloader = Preloader<RaceAdverts>();
        Spy spy;
        preloader.AddListener(spy);
        RunSeconds(0.5);
        ASSERT_TRUE(preloader.IsReady());
        EXPECT_EQ(service->RewardedRequests(), 1);
        if (c.sleep > 0.0) engine.Suspend(c.sleep);
        preloader.Show();
        RunUntilResumed();
        RunSeconds(0.1);
        EXPECT_EQ(std::vector<std::string>(spy.own.begin(),
                                           spy.own.begin() + std::min(spy.own.size(), c.heard.size())),
                  c.heard);
        // Every outcome starts a new cycle: the next video is on its way.
        EXPECT_EQ(preloader.AdRequests, 1);
        EXPECT_EQ(service->RewardedRequests(), 2);
        // The outcome restarted the interstitial's wait (a night away, carried by the next frame's
        // unscaled delta, then ended it).
        EXPECT_EQ(manager->isWaiting, c.sleep == 0.0);
        preloader.RemoveListener(spy);
        engine::GameObject::Destroy(preloader.gameObject());
        engine::GameObject::Destroy(manager->gameObject());
        engine.Step();
        platform::IAdvertising::SetCurrent(nullptr);
    }
}

// A button's click comes before the frame's physics steps, where the preloader sees no video
// ready: the one on the screen must still deliver its outcome.
TEST_F(AdvertsRig, AVideoShownBeforeTheStepsKeepsItsOutcome) {
    struct ShowBeforeSteps : engine::System {
        AdvertPreloader* preloader = nullptr;
        void BeforeFixedSteps() override {
            if (preloader != nullptr && preloader->IsReady()) {
                preloader->Show();
                preloader = nullptr;
            }
        }
    };
    Start(R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 1}, "viewer": "watch"})");
    auto& preloader = Preloader<RaceAdverts>();
    Spy spy;
    preloader.AddListener(spy);
    RunSeconds(0.2);
    ASSERT_TRUE(preloader.IsReady());
    engine.AddSystem<ShowBeforeSteps>().preloader = &preloader;
    engine.Step(0.05f);  // a window's long frame: physics steps follow the click
    ASSERT_TRUE(engine.framesSuspended());
    RunUntilResumed();
    EXPECT_EQ(spy.own, (std::vector<std::string>{"loaded", "rewarded Revive 1", "closed"}));
    preloader.RemoveListener(spy);
}

// The old scene's preloader leaves the manager's stack before the new scene's joins it.
TEST_F(AdvertsRig, TheListenerStackFollowsTheScene) {
    Start(R"({"rewarded": {"loadSeconds": 0}})");
    engine::GameObject::DontDestroyOnLoad(manager->gameObject());
    Spy below("below");
    manager->AddVideoListener(below);
    MenuAdverts* menu = nullptr;
    RaceAdverts* race = nullptr;
    engine.RegisterScene("Menu", [&](engine::Scene&) { menu = &Preloader<MenuAdverts>("MenuAdverts"); });
    engine.RegisterScene("Race", [&](engine::Scene&) { race = &Preloader<RaceAdverts>("RaceAdverts"); });
    engine.LoadScene("Menu");
    ASSERT_EQ(manager->rewardedVideoListeners.size(), 2u);
    EXPECT_EQ(manager->TopListener(), menu);

    below.own.clear();
    engine.LoadScene("Race");
    ASSERT_EQ(manager->rewardedVideoListeners.size(), 2u);
    EXPECT_EQ(manager->TopListener(), race);
    // The menu's pop made the listener beneath the top for a moment: it was asked to refresh.
    EXPECT_EQ(below.own, (std::vector<std::string>{"refresh"}));

    // The race's preloader hears the outcomes now, and preloads for the race.
    Spy hud("hud");
    race->AddListener(hud);
    RunSeconds(0.2);
    EXPECT_EQ(hud.own, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(below.own.size(), 1u);
    race->RemoveListener(hud);
    manager->RemoveVideoListener(below);
}

TEST_F(AdvertsRig, TheMenuPreloadsOnlyWhenItCanOfferAVideo) {
    Start(R"({"rewarded": {"loadSeconds": 0}})");
    auto& menu = Preloader<MenuAdverts>();
    RunSeconds(1.0);
    EXPECT_EQ(service->Requests(), 0);  // nobody filled the queries in

    struct Case {
        bool freeCoins, rerolls, loads;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        const int before = service->Requests();
        menu.FreeCoins = [&c] { return c.freeCoins; };
        menu.DailyTasks = [&c] { return c.rerolls; };
        menu.Reset();
        if (manager->rewardedVideo)
            static_cast<Fennmark::Adverts::ServiceRewardedVideo&>(*manager->rewardedVideo).rewardedAd.reset();
        RunSeconds(0.1);
        EXPECT_EQ(service->Requests() > before, c.loads) << c.freeCoins << c.rerolls;
    }
}

TEST_F(AdvertsRig, MenuOutcomesReachTheTopListenerAndRaceOutcomesEveryone) {
    Start(R"({"rewarded": {"loadSeconds": 0}})");
    std::vector<std::string> journal;
    Spy first("first", &journal), second("second", &journal);
    auto& menu = Preloader<MenuAdverts>("Menu");
    menu.FreeCoins = [] { return true; };
    menu.AddListener(first);
    menu.AddListener(second);
    RunSeconds(0.2);
    EXPECT_EQ(journal, (std::vector<std::string>{"second loaded"}));
    menu.RemoveListener(second);
    menu.RefreshInterface();
    EXPECT_EQ(journal.back(), "first refresh");
    menu.RemoveListener(first);
    engine::GameObject::Destroy(menu.gameObject());
    engine.Step();

    journal.clear();
    auto& race = Preloader<RaceAdverts>("Race");
    race.AddListener(first);
    race.AddListener(second);
    race.AddListener(first);  // once is enough
    race.RefreshInterface();
    EXPECT_EQ(journal, (std::vector<std::string>{"first refresh", "second refresh"}));
}

TEST_F(AdvertsRig, TheScreenPaysOnlyTheButtonThatAsked) {
    Start(R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 1}, "viewer": "watch"})");
    auto& race = Preloader<RaceAdverts>();
    auto& screen =
        engine::GameObject::Create("Screen").AddComponent<Orrindale::Kestova::UI::AdvertsProvider>();
    screen.Adverts = engine::Ref<AdvertPreloader>(&race);
    screen.gameObject().SetActive(false);
    screen.gameObject().SetActive(true);  // registers with its preloader when enabled
    Spy revive("revive"), bonus("bonus");
    screen.AddButton(revive);
    screen.AddButton(bonus);
    RunSeconds(0.2);
    ASSERT_TRUE(screen.IsReady());
    EXPECT_EQ(revive.own, (std::vector<std::string>{"loaded"}));
    screen.PlayAdvert(bonus);
    RunUntilResumed();
    EXPECT_EQ(bonus.own, (std::vector<std::string>{"loaded", "rewarded Revive 1", "closed"}));
    EXPECT_EQ(revive.own, (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_EQ(screen.AdvertFrom, nullptr);

    // A failed load reaches the buttons as loaded: they read IsReady again.
    screen.AdFailedToLoad();
    EXPECT_EQ(revive.own.back(), "loaded");
    EXPECT_EQ(bonus.own.back(), "loaded");
}

TEST_F(AdvertsRig, TheEventProviderRaisesItsChannels) {
    Start(R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 1}, "viewer": "skip"})");
    auto& race = Preloader<RaceAdverts>();
    Orrindale::Kestova::Events::VoidGameEvent loaded, canceled, rewarded;
    std::vector<std::string> heard;
    loaded.AddListener(engine::CallbackOp("t"), [&heard] { heard.push_back("loaded"); });
    canceled.AddListener(engine::CallbackOp("t"), [&heard] { heard.push_back("canceled"); });
    rewarded.AddListener(engine::CallbackOp("t"), [&heard] { heard.push_back("rewarded"); });
    auto& events =
        engine::GameObject::Create("Events").AddComponent<Orrindale::Kestova::UI::EventBasedProvider>();
    events.OnAdLoaded = &loaded;
    events.OnAdCanceled = &canceled;
    events.OnAdRewarded = &rewarded;
    events.Adverts = engine::Ref<AdvertPreloader>(&race);
    events.gameObject().SetActive(false);
    events.gameObject().SetActive(true);
    RunSeconds(0.2);
    events.PlayAdvert();
    RunUntilResumed();
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 2),
              (std::vector<std::string>{"loaded", "canceled"}));
}

TEST_F(AdvertsRig, TheDisablerFollowsTheProfilesFlag) {
    Start("{}");
    auto& disabler =
        engine::GameObject::Create("Disabler").AddComponent<Orrindale::Kestova::Adverts::Disabler>();
    (void)disabler;
    RunSeconds(1.0);
    EXPECT_FALSE(manager->IsDisabled());  // no profile: nothing decided
    auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
    profile->DisableAdverts = true;
    Orrindale::Kestova::Saves::PlayerProfile::SetCurrentProfile(profile);
    RunSeconds(0.3);
    EXPECT_TRUE(manager->IsDisabled());
    EXPECT_FALSE(manager->isWaiting);
    profile->DisableAdverts = false;
    RunSeconds(0.3);
    EXPECT_FALSE(manager->IsDisabled());
    EXPECT_TRUE(manager->isWaiting);
    Orrindale::Kestova::Saves::PlayerProfile::SetCurrentProfile(nullptr);
}

TEST_F(AdvertsRig, TheServiceIsSetUpWhenTheProviderIsCreated) {
    Start("{}");
    EXPECT_TRUE(service->Initialized());
    EXPECT_TRUE(service->DoNotSell());
    EXPECT_TRUE(service->PausesApp());
    Fennmark::Adverts::TestingDevices devices;
    devices.ids = {"a1", "b2"};
    auto& provider = *manager->gameObject().GetComponent<Fennmark::Adverts::ServiceProvider>();
    provider.testDevices = &devices;
    EXPECT_EQ(provider.TestDeviceIds(), (std::vector<std::string>{"SIMULATOR", "a1", "b2"}));
    // The shipped build passes no test devices.
    EXPECT_EQ(service->RequestConfiguration().testDeviceIds.empty(),
              !Fennmark::Adverts::ServiceProvider::kPassTestDevices);
}

TEST_F(AdvertsRig, TheEarlyLoaderRequestsOneVideoAtItsStart) {
    Start(R"({"rewarded": {"loadSeconds": 0}})");
    auto& early =
        engine::GameObject::Create("Early").AddComponent<Orrindale::Kestova::Adverts::EarlyLoader>();
    early.AdUnit = &unit;
    RunSeconds(1.0);
    EXPECT_EQ(service->Requests(), 1);
    EXPECT_TRUE(manager->rewardedVideo->IsReady());
}

TEST(AdvertsConfigTest, OffersThePacingIntervalToRemoteConfiguration) {
    Fennmark::Adverts::Config library;
    library.InterstitialTimeout = 90.0f;
    Orrindale::Kestova::Adverts::Config config;
    config.AdvertsConfig = engine::AssetReference<Fennmark::Adverts::Config>(&library);
    RemoteConfigRegistry registry;
    config.RegisterRemoteKeys(registry);
    const RemoteConfigRegistry::Entry* entry = registry.Find("ads_interstitial_timeout");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Default, RemoteConfigRegistry::Value(90.0f));
    EXPECT_TRUE(registry.Apply("ads_interstitial_timeout", RemoteConfigRegistry::Value(30.0f)));
    EXPECT_FLOAT_EQ(library.InterstitialTimeout, 30.0f);
}

}  // namespace

namespace {

// The game's own advert data: every unit loads with an identifier and a reward, and the remote
// key's default is the authored interval.
TEST(AdvertAssetsTest, TheGamesAdvertDataLoads) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    const auto units = engine::Resources::LoadAll<Fennmark::Adverts::RewardedVideoUnit>("Adverts/Units");
    ASSERT_GE(units.size(), 3u);
    for (const auto* unit : units) {
        EXPECT_FALSE(unit->serviceUnitId.empty()) << unit->assetPath();
        EXPECT_FALSE(unit->editorRewardType.empty()) << unit->assetPath();
        EXPECT_GT(unit->editorRewardAmount, 0.0) << unit->assetPath();
    }
    EXPECT_NE(engine::Resources::Load<Fennmark::Adverts::TestingDevices>("Adverts/TestingDevices"), nullptr);
    auto* library = engine::Resources::Load<Fennmark::Adverts::Config>(AdManager::kConfigPath);
    auto* remote = engine::Resources::Load<Orrindale::Kestova::Adverts::Config>(
        Orrindale::Kestova::Adverts::Config::kAssetPath);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->AdvertsConfig.get(), library);
    RemoteConfigRegistry registry;
    remote->RegisterRemoteKeys(registry);
    ASSERT_NE(registry.Find("ads_interstitial_timeout"), nullptr);
    EXPECT_EQ(registry.Find("ads_interstitial_timeout")->Default,
              RemoteConfigRegistry::Value(library->InterstitialTimeout));
}

}  // namespace
