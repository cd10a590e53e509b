// The advertising stand-in: its file, its fills, and its overlay driven as a player (or a script)
// drives it, on the run-time clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScriptCommands.h"
#include "engine/ui/UISystem.h"
#include "platform/AdvertOverlay.h"
#include "platform/AdvertsSettings.h"
#include "platform/LocalAdvertising.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"

using namespace platform;

namespace {

// For settings that are expected to be valid. A refusal fails the test but does not stop it, since
// a function that returns a value cannot use the ASSERT macros.
AdvertsSettings Parse(const std::string& text) {
    AdvertsSettings s;
    std::string error;
    EXPECT_TRUE(AdvertsSettings::FromJsonText(text, s, error)) << error;
    return s;
}

// Keys are independent of each other: giving a section one key leaves its other keys, and the
// other section, at their defaults.
TEST(AdvertsSettingsTest, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
    const AdvertsSettings s = Parse(
        R"({"interstitial": {"fillRate": 40, "loadSeconds": 0.5, "expireSeconds": 60, "showFails": true,
            "closeAfterSeconds": 0}, "rewarded": {"videoSeconds": 30}, "viewer": "skip"})");
    EXPECT_EQ(s.interstitial.fillRate, 40);
    EXPECT_DOUBLE_EQ(s.interstitial.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(s.interstitial.expireSeconds, 60.0);
    EXPECT_TRUE(s.interstitial.showFails);
    EXPECT_DOUBLE_EQ(s.interstitial.closeAfterSeconds, 0.0);
    EXPECT_DOUBLE_EQ(s.rewarded.videoSeconds, 30.0);
    // Only videoSeconds was given for rewarded adverts, so these four are the defaults, untouched
    // by the different values in the interstitial section.
    EXPECT_EQ(s.rewarded.fillRate, 100);
    EXPECT_DOUBLE_EQ(s.rewarded.loadSeconds, 1.0);
    EXPECT_DOUBLE_EQ(s.rewarded.expireSeconds, 3600.0);
    EXPECT_FALSE(s.rewarded.showFails);
    // A viewer named in the settings applies to both arguments. Without one the argument decides,
    // true giving Watch and false giving Manual, as the empty settings show below.
    EXPECT_EQ(s.ViewerFor(true), AdvertViewer::Skip);
    EXPECT_EQ(s.ViewerFor(false), AdvertViewer::Skip);

    const AdvertsSettings none = Parse("{}");
    EXPECT_EQ(none.ViewerFor(true), AdvertViewer::Watch);
    EXPECT_EQ(none.ViewerFor(false), AdvertViewer::Manual);
    EXPECT_DOUBLE_EQ(none.interstitial.closeAfterSeconds, 5.0);
    EXPECT_DOUBLE_EQ(none.rewarded.videoSeconds, 15.0);
}

// Every row holds one mistake, and the message must name the key with its section and quote the
// value as given. Keys belong to their section: closeAfterSeconds is unknown for rewarded adverts,
// and videoSeconds for interstitials.
TEST(AdvertsSettingsTest, RefusesWithOneReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"banner": {}})", "unknown key \"banner\""},
        {R"({"rewarded": {"closeAfterSeconds": 5}})", "unknown key \"rewarded.closeAfterSeconds\""},
        {R"({"interstitial": {"videoSeconds": 5}})", "unknown key \"interstitial.videoSeconds\""},
        {R"({"interstitial": {"fillRate": 101}})",
         "interstitial.fillRate must be a whole percentage from 0 to 100, not 101"},
        {R"({"interstitial": {"fillRate": 50.5}})",
         "interstitial.fillRate must be a whole percentage from 0 to 100, not 50.5"},
        {R"({"rewarded": {"fillRate": "100"}})",
         "rewarded.fillRate must be a whole percentage from 0 to 100, not \"100\""},
        {R"({"rewarded": {"loadSeconds": -1}})",
         "rewarded.loadSeconds must be a number of seconds from 0 to 86400, not -1"},
        {R"({"rewarded": {"expireSeconds": 0}})",
         "rewarded.expireSeconds must be a number of seconds above 0 up to 86400, not 0"},
        {R"({"rewarded": {"videoSeconds": 1e300}})",
         "rewarded.videoSeconds must be a number of seconds from 0 to 86400, not 1e+300"},
        {R"({"interstitial": {"showFails": 1}})", "interstitial.showFails must be true or false, not 1"},
        {R"({"interstitial": []})", "interstitial must be an object, not []"},
        {R"({"viewer": "sometimes"})", "viewer must be \"watch\", \"skip\" or \"manual\", not \"sometimes\""},
        {R"([1])", "the settings must be a JSON object"},
    };
    for (const Case& c : cases) {
        AdvertsSettings s;
        // A marker that no row sets, so it shows if a refused text has replaced the settings
        // passed in.
        s.interstitial.fillRate = 7;
        std::string error;
        EXPECT_FALSE(AdvertsSettings::FromJsonText(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
        EXPECT_EQ(s.interstitial.fillRate, 7) << c.text;  // untouched
    }
    AdvertsSettings s;
    std::string error;
    // The text breaks off in the middle. Only the start of the message is compared, so the
    // parser's own wording may vary.
    EXPECT_FALSE(AdvertsSettings::FromJsonText("{\"viewer\": ", s, error));
    EXPECT_EQ(error.rfind("not JSON: ", 0), 0u) << error;
}

// The stand-in on an engine of its own, with the UI and a script player, as the game has it.
struct AdvertRig : ::testing::Test {
    engine::Engine engine;
    MainThreadQueue queue;
    engine::UIScriptCommands commands;
    engine::InputSystem* input = nullptr;
    // Null until a test calls Make. Declared after the queue it is given, so it is destroyed
    // first.
    std::unique_ptr<LocalAdvertising> adverts;

    // The answers and events of one advert, in order.
    std::vector<std::string> events;
    // Set by a successful load and null after a failed one, so tests check it before calling Show.
    std::shared_ptr<FullScreenAdvert> advert;

    AdvertRig() {
        input = &engine.AddSystem<engine::InputSystem>();
        // Lets script lines name UI objects by their path, which the press commands below depend
        // on.
        input->SetScriptHandler(&commands);
        engine.AddSystem<MainThreadQueueSystem>(queue);
        engine.AddSystem<engine::UISystem>();
        engine::Input::state().SetScreenSize(1280, 720);
    }

    void Make(const std::string& settings, unsigned seed = 1) {
        adverts = std::make_unique<LocalAdvertising>(queue, Parse(settings), seed, true);
    }
    void Load(bool rewarded) {
        // The reward type and amount come back when a reward is given, which is why the tests
        // expect "reward Gold 2".
        AdvertRequest request{"unit-1", "Revive", "Gold", 2.0};
        // Runs later from the queue, not inside the load call. The result is logged before the
        // pointer is moved into the fixture, because afterwards it would read as null.
        auto done = [this](std::shared_ptr<FullScreenAdvert> a, const std::string& error) {
            events.push_back(a ? "loaded" : "failed: " + error);
            advert = std::move(a);
            // A failed load has no advert to attach callbacks to.
            if (!advert) return;
            advert->Opened = [this] { events.push_back("opened"); };
            advert->Closed = [this] { events.push_back("closed"); };
            advert->FailedToShow = [this](const std::string& e) { events.push_back("show failed: " + e); };
        };
        if (rewarded)
            adverts->LoadRewarded(request, done);
        else
            adverts->LoadInterstitial(request, done);
    }
    // Opening, closing and failing are reported through the callbacks set on load; only the reward
    // comes through this one. The amount is cut to a whole number for the log, so 2.0 reads as 2.
    void Show() {
        advert->Show([this](const std::string& type, double amount) {
            events.push_back("reward " + type + " " + std::to_string(static_cast<int>(amount)));
        });
    }
    // One script line, `after` seconds of run time from now (script times count from the run's start).
    void Play(double after, const std::string& command) {
        std::string error;
        // A script line is a time followed by a command. At a run time of 0.5, Play(1.0, "press
        // X") gives "1.500000 press X".
        auto script = engine::InputScript::Parse(
            std::to_string(engine.clock.runTime + after) + " " + command + "\n", error);
        // A failed ASSERT leaves only this helper, so the calling test would carry on without its
        // press.
        ASSERT_TRUE(script) << error;
        input->Play(*script);
    }
    void RunSeconds(double seconds) {
        // Frame times add up with small rounding errors; the allowance in the loop keeps such an
        // error from costing an extra frame.
        const double end = engine.clock.runTime + seconds;
        while (engine.clock.runTime < end - 1e-9) engine.Step();
    }
};

TEST_F(AdvertRig, FillsComeFromTheStandInsOwnStreamAndRepeatWithTheSeed) {
    auto fills = [this](int fillRate, unsigned seed) {
        Make(R"({"interstitial": {"fillRate": )" + std::to_string(fillRate) + R"(, "loadSeconds": 0}})",
             seed);
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            adverts->LoadInterstitial({}, [&pattern](const std::shared_ptr<FullScreenAdvert>& a,
                                                     const std::string&) { pattern += a ? '1' : '0'; });
        }
        // The callbacks write into a local string by reference, so every answer must have been
        // delivered before it is returned.
        queue.DrainAll();
        return pattern;
    };
    engine::Random::InitState(5);
    const std::string a = fills(30, 42);
    EXPECT_EQ(fills(30, 42), a);
    EXPECT_NE(fills(30, 43), a);
    const auto filled = std::count(a.begin(), a.end(), '1');
    // The spread of such a count is about 6.5 (the root of 200 x 0.3 x 0.7), so both limits lie
    // nearly four times that from the expected 60.
    EXPECT_GT(filled, 35);  // 60 expected of 200
    EXPECT_LT(filled, 85);
    EXPECT_EQ(fills(0, 42), std::string(200, '0'));
    EXPECT_EQ(fills(100, 42), std::string(200, '1'));
    // The game's stream is where the seed put it, whatever the adverts drew.
    const float gameDraw = engine::Random::Value();
    // Seeding again with 5 and drawing once must repeat the value. Had any of the loads above
    // drawn from the game's stream, the first draw would have come later in the sequence and
    // differed.
    engine::Random::InitState(5);
    EXPECT_EQ(engine::Random::Value(), gameDraw);
}

// Success and failure both wait out the load time, so a caller is never answered early just
// because there is no fill.
TEST_F(AdvertRig, ALoadIsAnsweredOnTheQueueAfterItsRunTime) {
    Make(R"({"interstitial": {"loadSeconds": 2}, "rewarded": {"fillRate": 0, "loadSeconds": 0.5}})");
    Load(false);
    // 1.9 s is just short of the 2 s load time, and the next 0.2 s takes it past.
    RunSeconds(1.9);
    EXPECT_TRUE(events.empty());
    RunSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    ASSERT_TRUE(advert);
    EXPECT_TRUE(advert->CanShow());

    events.clear();
    Load(true);
    // A fill rate of 0 refuses every load, and this one is answered after its 0.5 s.
    RunSeconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"failed: No fill"}));
    // Requests are counted whether or not they were filled.
    EXPECT_EQ(adverts->Requests(), 2);
}

// While the advert is up the game's frames are suspended and its buttons are covered. Only the
// close button, which appears after the countdown, ends it.
TEST_F(AdvertRig, AnInterstitialCountsDownThenItsCloseButtonTakesThePress) {
    Make(R"({"interstitial": {"loadSeconds": 0, "closeAfterSeconds": 2.5}, "viewer": "manual"})");
    // A button of the game, under the advert.
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::GameObject& behind = engine::GameObject::Create("Behind");
    behind.transform().SetParent(&canvas.transform());
    behind.AddComponent<engine::RectTransform>().sizeDelta = {400.0f, 300.0f};
    behind.AddComponent<engine::Image>();
    int gameClicks = 0;
    behind.AddComponent<engine::Button>().onClick.AddListener("count", [&gameClicks] { ++gameClicks; });

    Load(false);
    // Even with no load time the answer comes through the queue, so frames have to run before the
    // advert is there.
    engine.StepFrames(2);
    ASSERT_TRUE(advert);
    Show();
    // "opened" is reported from inside Show, before any further frame.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_TRUE(engine.framesSuspended());
    AdvertOverlay* overlay = adverts->Showing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(advert->CanShow());  // once

    engine::LogCapture log;
    // Aimed at the game's button, but the overlay's shade takes it. The warning checked below
    // names what was in the way.
    Play(0.0, "press Behind");
    engine.Step();
    // After one frame about 2.48 s are left, shown as 3. Half a second later about 1.98 s are
    // left, shown as 2.
    EXPECT_EQ(overlay->CountdownText(), "3");  // 2.5 s, rounded up
    EXPECT_FALSE(overlay->CloseShown());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "press Behind: covered by AdvertOverlay/Shade"));
    RunSeconds(0.5);
    EXPECT_EQ(overlay->CountdownText(), "2");
    // Until the countdown ends a script cannot find the close button at all, so an early press has
    // nothing to land on.
    EXPECT_EQ(commands.Locate("AdvertOverlay/Close").status, engine::ScriptHandler::Target::Status::Missing);
    // Together with the time already run this passes 2.5 s, so the countdown text gives way to the
    // close button.
    RunSeconds(2.0);
    EXPECT_EQ(overlay->CountdownText(), "");
    EXPECT_TRUE(overlay->CloseShown());
    // Manual: it waits for the viewer however long that takes.
    RunSeconds(10.0);
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_EQ(events.size(), 2u);

    Play(0.0, "press AdvertOverlay/Close");
    engine.StepFrames(2);  // down, then up over the button: the click
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    EXPECT_FALSE(engine.framesSuspended());
    EXPECT_EQ(adverts->Showing(), nullptr);
    // The advert stops counting as shown at the moment it closes; its objects are looked for only
    // after two more frames.
    engine.StepFrames(2);
    EXPECT_EQ(engine.Find(AdvertOverlay::kRootName), nullptr);
    // Neither the covered press nor the one on the close button reached the game's button beneath.
    EXPECT_EQ(gameClicks, 0);
    // A covered press is a warning and does not count as a script failure.
    EXPECT_TRUE(input->scriptFailure().empty()) << input->scriptFailure();
}

// What the viewer does with a rewarded video, on its 3 s clock.
TEST_F(AdvertRig, RewardedVideoOutcomesByViewer) {
    // The reward depends on how long the video ran, not on who closes it: a manual press at 1 s
    // earns nothing, one at 4 s comes after the full 3 s and earns it.
    struct Case {
        const char* viewer;
        double pressAt;      // the viewer's press of the close button, seconds after the show (< 0: none)
        double closesAfter;  // run time from the show
        bool rewarded;
    } cases[] = {
        {"watch", -1.0, 3.0, true},
        {"skip", -1.0, 1.0 / 60.0, false},
        {"manual", 1.0, 1.0 + 1.0 / 60.0, false},
        {"manual", 4.0, 4.0 + 1.0 / 60.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " " + std::to_string(c.pressAt));
        events.clear();
        Make(R"({"rewarded": {"loadSeconds": 0, "videoSeconds": 3}, "viewer": ")" + std::string(c.viewer) +
             "\"}");
        Load(true);
        engine.StepFrames(2);
        ASSERT_TRUE(advert);
        // Taken just before Show, so the measured times leave out the frames spent on loading.
        const double shownAt = engine.clock.runTime;
        Show();
        EXPECT_EQ(adverts->Showing()->CountdownText(), "3");
        EXPECT_TRUE(adverts->Showing()->CloseShown());  // a rewarded video may be left at any time
        // Only the manual rows need a press; the watch and skip viewers close the advert by
        // themselves.
        if (c.pressAt >= 0.0) Play(c.pressAt, "press AdvertOverlay/Close");
        while (engine.framesSuspended() && engine.clock.runTime - shownAt < 10.0) engine.Step();
        // Allows one and a half frames at 60 a second, as closing can only fall on a frame. The
        // manual rows expect one frame beyond the press, for the release that completes the click.
        EXPECT_NEAR(engine.clock.runTime - shownAt, c.closesAfter, 1.5 / 60.0);
        std::vector<std::string> expected{"loaded", "opened"};
        // The reward comes before "closed", so the game already has it when it learns that the
        // advert has ended.
        if (c.rewarded) expected.push_back("reward Gold 2");
        expected.push_back("closed");
        EXPECT_EQ(events, expected);
        engine.StepFrames(2);
    }
}

// A refusal to show is answered through FailedToShow on a later frame, never from inside Show, and
// the game's frames are not suspended for it.
TEST_F(AdvertRig, AnAdvertThatCannotShowSaysSoAsAnAnswer) {
    // A fixed wall clock keeps the expiry from depending on when the test runs.
    engine::WallClock::SetTo(1'767'225'600);
    Make(R"({"interstitial": {"loadSeconds": 0, "expireSeconds": 60}, "rewarded": {"loadSeconds": 0,
            "showFails": true}})");
    // A night away expires the advert; run time alone (under a minute) did not.
    Load(false);
    engine.StepFrames(2);
    RunSeconds(30.0);
    EXPECT_TRUE(advert->CanShow());
    // 30 s of running and 40 s suspended make 70 s, past the 60 s limit. The time away has to
    // count for the advert to expire here.
    engine.Suspend(40.0);
    EXPECT_FALSE(advert->CanShow());
    Show();
    EXPECT_FALSE(engine.framesSuspended());
    EXPECT_EQ(events.size(), 1u);  // nothing from inside Show
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "show failed: The advert has expired."}));

    events.clear();
    // With showFails the load still succeeds and only the showing is refused, so the game has to
    // handle a failure this late as well.
    Load(true);
    engine.StepFrames(2);
    Show();
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "show failed: The advert failed to show."}));
    // If frames stayed suspended after a refusal, the game would hang with no advert to close.
    EXPECT_FALSE(engine.framesSuspended());
}

}  // namespace
