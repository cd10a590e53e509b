// The game's analytics layer over the local stand-in: the debug log's formats to the byte, the
// service binding's readiness and texts, screen names cut by characters, the JSON lines, the event
// trackers and the play-time tracker, and the event table's check itself.
#include "services/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "car/definition/CarPreset.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "platform/LocalAnalytics.h"
#include "platform/MainThreadQueueSystem.h"
#include "race/RaceAnalytics.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "saves/SaveSystem.h"
#include "services/EditorAnalytics.h"
#include "services/EventTracker.h"
#include "services/PlaytimeTracker.h"
#include "services/SampleAnalytics.h"
#include "services/ServiceAnalytics.h"
#include "tests/support/AnalyticsEventTable.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Services;
using platform::LocalAnalytics;
using Entry = LocalAnalytics::Entry;

namespace {

// Sent as a parameter value further down, to cover enums next to strings and numbers.
enum class Tier { Bronze, Gold };
// The texts "Gold" and "Bronze" that the tests expect for a Tier come from here. It sits beside
// the enum so that argument-dependent lookup can find it from a template in another namespace.
// Anything but Bronze reads "Gold", so a third tier needs its own branch.
std::string_view ToString(Tier t) {
    return t == Tier::Bronze ? "Bronze" : "Gold";
}

// Gives each test its own temporary directory, engine and installed service. Nothing reaches the
// code under test as an argument: it finds the service through the static current pointer that
// Install sets.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is pinned so that the "time" key of the JSON lines can be compared with this
        // same number.
        engine::WallClock::Pin(1'767'225'600);
        // The service is handed this queue, and the engine runs it as a system. The dependency
        // answer therefore needs stepped frames to arrive, and a test that checks readiness must
        // call Frames first.
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        Install({});
    }
    // Replaces the service in the middle of a test, so each round of a table starts with no
    // recorded entries. SetCurrent gets a raw pointer, so it has to follow each replacement;
    // otherwise the static would still point at the destroyed service.
    void Install(platform::AnalyticsSettings settings) {
        service = std::make_unique<LocalAnalytics>(dir.Path(), queue, std::move(settings));
        platform::IAnalyticsService::SetCurrent(service.get());
    }
    // Reads the file back from disk instead of asking the service, so it shows what was really
    // written. A malformed or blank line makes parse throw and fails the test; a file that can't
    // be opened gives an empty list.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir.Path() / LocalAnalytics::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }

    // Members are destroyed in reverse order, so the service goes first, while the engine, the
    // queue and the directory it was built from still exist. Keep it declared after them.
    testing_support::TempDir dir;
    platform::MainThreadQueue queue;
    engine::Engine engine;
    std::unique_ptr<LocalAnalytics> service;
};

// Needs no fixture: this provider writes to the log, so no service is installed and none can
// influence the expected lines.
TEST(EditorAnalyticsFormat, EveryLineToTheByte) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture; what they need
        // comes in as the argument.
        void (*send)(EditorAnalytics&);
        std::vector<std::string> lines;
    };
    // Absent and empty parameters are different inputs. nullopt prints "null" on the same line, an
    // empty list prints just the line break, and each parameter then adds "- key: value" with a
    // break of its own, so a filled list ends in one too.
    const Case cases[] = {
        {"screen",
         [](EditorAnalytics& a) { a.LogEvent(EventType::Screen, "MainMenu"); },
         {"Analytics.LogScreen: MainMenu"}},
        {"a custom type sent as a screen is ignored",
         [](EditorAnalytics& a) { a.LogEvent(EventType::Custom, "X"); },
         {}},
        {"no parameters",
         [](EditorAnalytics& a) { a.LogEvent("PlayTime", std::nullopt); },
         {"Analytics.PlayTime: null"}},
        {"an empty list",
         [](EditorAnalytics& a) { a.LogEvent("Benchmark", EventParameters{}); },
         {"Analytics.Benchmark: \n"}},
        {"parameters in order",
         [](EditorAnalytics& a) {
             // Mixes an enum, a string and an int in one list, so the order has to survive
             // whatever the value types are.
             a.LogEvent("Trophy",
                        EventParameters{{"Type", Tier::Gold}, {"Name", "Dune Highway"}, {"Coins", 250}});
         },
         {"Analytics.Trophy: \n- Type: Gold\n- Name: Dune Highway\n- Coins: 250\n"}},
        {"user property",
         [](EditorAnalytics& a) { a.SetUserProperty("Online", "False"); },
         {"Analytics.UserProperty: Online::False"}},
    };
    engine::Engine engine;
    auto& editor = engine::GameObject::Create("Analytics").AddComponent<EditorAnalytics>();
    // Ready as soon as Initialize returns, with no frame stepped, unlike the service binding,
    // which has to wait for an answer.
    editor.Initialize();
    EXPECT_TRUE(editor.IsReady);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out, which the comparison
        // of the whole list depends on. For the ignored case that list must be empty.
        engine::LogCapture log;
        c.send(editor);
        EXPECT_EQ(log.Messages(engine::LogType::Info), c.lines);
    }
}

// The service receives parameters as text, so these conversions decide what is recorded. Booleans
// are capitalised, as in the "False" sent for user properties.
TEST(AnalyticsValueText, EachTypeAsTheServiceReceivesIt) {
    EXPECT_EQ(AnalyticsValue(true).Text(), "True");
    EXPECT_EQ(AnalyticsValue(false).Text(), "False");
    EXPECT_EQ(AnalyticsValue(-42).Text(), "-42");
    // The largest 64-bit unsigned value. Passing through a signed type would turn it into -1.
    EXPECT_EQ(AnalyticsValue(std::uint64_t{18446744073709551615u}).Text(), "18446744073709551615");
    EXPECT_EQ(AnalyticsValue(std::uint8_t{200}).Text(), "200") << "a byte is a number, not a character";
    // Has to be formatted as a float. Widened to double first, 0.1f is about 0.10000000149 and
    // could print those extra digits.
    EXPECT_EQ(AnalyticsValue(0.1f).Text(), "0.1");
    EXPECT_EQ(AnalyticsValue(2.5).Text(), "2.5");
    EXPECT_EQ(AnalyticsValue(Tier::Bronze).Text(), "Bronze");
    EXPECT_EQ(AnalyticsValue("text").Text(), "text");
}

// Covers the three outcomes of the dependency check: resolved, refused with a status, and never
// answered. The last leaves the binding not ready but logs no error, so silence isn't reported as
// a failure.
TEST_F(AnalyticsTest, CollectionIsOnExactlyWhenTheServiceIsReady) {
    struct Case {
        const char* dependencies;
        bool noAnswer;
        bool ready;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"Available", false, true, {}},
        {"UnavailableMissing",
         false,
         false,
         {"Could not resolve all Analytics dependencies: UnavailableMissing"}},
        {"Available", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dependencies) + (c.noAnswer ? ", never answering" : ""));
        platform::AnalyticsSettings settings;
        settings.Dependencies = c.dependencies;
        settings.NoAnswer = c.noAnswer;
        // Installed before the binding is created, so that Initialize meets the service with this
        // case's settings.
        Install(settings);
        // Opened before Initialize, so an error logged at any point up to the check is caught. An
        // empty expected list means that no error at all may appear.
        engine::LogCapture log;
        auto& binding = engine::GameObject::Create("Service").AddComponent<ServiceAnalytics>();
        binding.Initialize();
        EXPECT_FALSE(binding.IsReady) << "the answer comes later, on the main thread";
        // A few frames for the queued answer to be delivered. With NoAnswer set, the same wait
        // must leave the binding not ready.
        Frames(5);
        EXPECT_EQ(binding.IsReady, c.ready);
        EXPECT_EQ(service->CollectionEnabled(), c.ready);
        EXPECT_EQ(log.Messages(engine::LogType::Error), c.errors);
        // Events are handed to the service whatever the answer.
        binding.LogEvent("Benchmark", EventParameters{{"Quality", 3}});
        // Exactly one entry: the service is new in this round, and initialising the binding
        // records nothing itself. The assert also guards the indexing below.
        ASSERT_EQ(service->Entries().size(), 1u);
        // The entry keeps the collection state at the time of sending, so events sent while
        // collection was off can be told apart later.
        EXPECT_EQ(service->Entries()[0].collection, c.ready);
        EXPECT_EQ(service->Entries()[0].parameters, (platform::AnalyticsParameters{{"Quality", "3"}}));
    }
}

// The limit counts characters, not bytes. No frame is stepped here, so the screens are recorded
// without waiting for the binding to be ready.
TEST_F(AnalyticsTest, ScreenNamesAreCutToAHundredCharactersNeverInsideOne) {
    auto& binding = engine::GameObject::Create("Service").AddComponent<ServiceAnalytics>();
    std::string multibyte;
    // Cycles through characters of 2, 3 and 4 bytes in UTF-8, 9 bytes per round. A cut at 100
    // bytes would fall one byte into a 2-byte character, after eleven rounds of 9 bytes; the right
    // cut after 100 characters keeps 34 * 2 + 33 * 3 + 33 * 4 = 299 bytes.
    for (int i = 0; i < 150; ++i) multibyte += (i % 3 == 0 ? "\u00e9" : i % 3 == 1 ? "\u6f22" : "\U0001F3CE");
    binding.LogEvent(EventType::Screen, multibyte);
    binding.LogEvent(EventType::Screen, std::string(150, 'a'));
    binding.LogEvent(EventType::Screen, "Revive");
    binding.LogEvent(EventType::Custom, "Ignored");
    // Four calls but three entries: the overload that takes an event type drops Custom, so the
    // last call leaves no trace.
    ASSERT_EQ(service->Entries().size(), 3u);
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += (i % 3 == 0 ? "\u00e9" : i % 3 == 1 ? "\u6f22" : "\U0001F3CE");
    EXPECT_EQ(service->Entries()[0].name, expected);
    EXPECT_EQ(service->Entries()[1].name, std::string(100, 'a'));
    EXPECT_EQ(service->Entries()[2].name, "Revive");
    for (const Entry& e : service->Entries()) {
        EXPECT_EQ(e.kind, Entry::Kind::Screen);
        EXPECT_EQ(e.value, "Kestova") << "the screen class";
    }
    // A stray continuation byte stays with the character before it.
    EXPECT_EQ(ServiceAnalytics::CutToCharacters("ab\x80\xe9", 2), "ab\x80");
    EXPECT_EQ(ServiceAnalytics::CutToCharacters("", 100), "");
    // Two characters in four bytes, cut to one: both bytes of the first must stay.
    EXPECT_EQ(ServiceAnalytics::CutToCharacters("\u00e9\u00e9", 1), "\u00e9");
}

// Sends one entry of each shape, then checks the file twice: parsed, for the content, and raw, for
// the order of the keys.
TEST_F(AnalyticsTest, TheJsonLinesCarryTimeFrameSinkAndCollection) {
    // Unqualified, Analytics is the game's component, which sends through its provider.
    // engine::Analytics is a separate static entry point for custom events.
    auto& analytics = engine::GameObject::Create("Analytics").AddComponent<Analytics>();
    // Routes the engine's custom events into the same service. LogEngineEvent is what gives them
    // the sink "engine", where events from the game's layer get "game".
    engine::Analytics::SetReceiver([this](std::string_view name, const engine::Analytics::Parameters& p) {
        service->LogEngineEvent(name, p);
    });
    Frames(5);  // started and answered
    ASSERT_TRUE(analytics.IsReady());
    analytics.LogEvent("LevelStart", EventParameters{{"Id", 3}, {"Name", "Dune Highway"}});
    engine::Analytics::CustomEvent("LevelComplete", {{"LevelName", "dune_highway"}});
    analytics.LogEvent(EventType::Screen, "Revive");
    analytics.SetUserProperty("Online", "False");
    analytics.LogEvent("PlayTime");
    const std::vector<nlohmann::json> lines = Lines();
    // The keys differ by kind: events carry sink and collection, a screen has a sink but no
    // collection, and a user property has neither. An event sent without parameters still gets an
    // empty object, which must be spelled json::object() because empty braces would give null. The
    // frame is 5 because five frames were stepped before the first send and none since.
    const nlohmann::json expected[] = {
        {{"time", 1'767'225'600},
         {"frame", 5},
         {"event", "LevelStart"},
         {"parameters", {{"Id", "3"}, {"Name", "Dune Highway"}}},
         {"sink", "game"},
         {"collection", true}},
        {{"time", 1'767'225'600},
         {"frame", 5},
         {"event", "LevelComplete"},
         {"parameters", {{"LevelName", "dune_highway"}}},
         {"sink", "engine"},
         {"collection", true}},
        {{"time", 1'767'225'600}, {"frame", 5}, {"screen", "Revive"}, {"sink", "game"}},
        {{"time", 1'767'225'600}, {"frame", 5}, {"userProperty", "Online"}, {"value", "False"}},
        {{"time", 1'767'225'600},
         {"frame", 5},
         {"event", "PlayTime"},
         {"parameters", nlohmann::json::object()},
         {"sink", "game"},
         {"collection", true}},
    };
    // Stops the test on a wrong count, since the loop below would otherwise read past the end of
    // the expected array.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    // The keys in their order, as the file holds them.
    std::ifstream in(dir.Path() / LocalAnalytics::kFileName);
    std::string first;
    std::getline(in, first);
    // Comparing parsed objects ignores the order of keys, so this needs the raw text. getline has
    // already removed the line break.
    EXPECT_EQ(
        first,
        R"({"time":1767225600,"frame":5,"event":"LevelStart","parameters":{"Id":"3","Name":"Dune Highway"},)"
        R"("sink":"game","collection":true})");
}

// Follows the layer through its life: it registers itself on creation, forwards to the current
// provider, and unregisters when its object is destroyed. The entries are checked by index further
// down, so adding a send before those checks shifts them.
TEST_F(AnalyticsTest, TheLayerForwardsToItsProviderAndServesTheLayersBelow) {
    auto& analytics = engine::GameObject::Create("Analytics").AddComponent<Analytics>();
    ASSERT_TRUE(analytics.Service);
    EXPECT_EQ(analytics.Provider.get(), analytics.Service.get()) << "the service binding from creation on";
    EXPECT_EQ(Analytics::GetInstance(), &analytics);
    EXPECT_FALSE(analytics.IsReady());
    Frames(5);
    EXPECT_TRUE(analytics.IsReady());

    // The save system below services/ sends through platform::IAnalytics.
    platform::IAnalytics::Log("GoogleSaveFailedToOpen");
    // Becomes entry 1, after the save event at 0 and before the car unlock at 2.
    platform::IAnalytics::Property("Controls", "Arrows");
    CarPreset car;
    car.m_Id = 4;
    car.m_CarCaption = "Sable GT";
    // Takes the id and caption from the car and adds the source as "Type"; the number 4 arrives as
    // the text "4".
    analytics.LogUnlockCar(car, "Wheelspin");
    analytics.LogEvent("BonusCoins", EventParameters{{"Id", 1},
                                                     {"Name", "Dune Highway"},
                                                     {"BestScore", 1200},
                                                     {"TotalScore", 5000},
                                                     {"CloseOvertakes", 3},
                                                     {"RaceProgressPercents", 100},
                                                     {"Coins", 90},
                                                     {"Bonus", 45}});
    engine::Analytics::SetReceiver([this](std::string_view name, const engine::Analytics::Parameters& p) {
        service->LogEngineEvent(name, p);
    });
    // The same event again through the engine's route. Here the values are already strings, while
    // the game's call passes numbers; both end up as text in the service.
    engine::Analytics::CustomEvent("BonusCoins", {{"Id", "1"},
                                                  {"Name", "Dune Highway"},
                                                  {"BestScore", "1200"},
                                                  {"TotalScore", "5000"},
                                                  {"CloseOvertakes", "3"},
                                                  {"RaceProgressPercents", "100"},
                                                  {"Coins", "90"},
                                                  {"Bonus", "45"}});
    // Sent after the event it belongs to. The event table check looks for a following
    // RewardedVideo whose name matches the event, as the DailyBonusDoubled cases of the table test
    // show.
    analytics.LogRewardedVideo("BonusCoins");

    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "UnlockCar"));
    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "BonusCoins"));
    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "RewardedVideo"));
    EXPECT_EQ(service->Entries()[1].kind, Entry::Kind::UserProperty);
    EXPECT_EQ(service->Entries()[2].parameters,
              (platform::AnalyticsParameters{{"Id", "4"}, {"Name", "Sable GT"}, {"Type", "Wheelspin"}}));

    // Switching the provider to the debug log sends nothing more to the service.
    analytics.Provider = engine::Ref<AnalyticsProvider>(analytics.Editor.get());
    // The service keeps its earlier entries, so the count before the switch is what the later send
    // must leave unchanged.
    const std::size_t sent = service->Entries().size();
    engine::LogCapture log;
    analytics.LogEvent("PlayTime", EventParameters{{"Id", 1}});
    EXPECT_EQ(service->Entries().size(), sent);
    EXPECT_EQ(log.Messages(engine::LogType::Info),
              std::vector<std::string>{"Analytics.PlayTime: \n- Id: 1\n"});

    // Gone with its object: the layers below send nowhere.
    engine::GameObject::Destroy(analytics.gameObject());
    // One frame for the destruction to take effect before the static pointer is checked.
    Frames(1);
    EXPECT_EQ(platform::IAnalytics::Current(), nullptr);
}

// Race code calls static functions and holds no reference to the layer, so each call has to find
// it at the time of sending.
TEST_F(AnalyticsTest, TheRaceReportsThroughTheGamesLayer) {
    engine::Analytics::SetReceiver([this](std::string_view name, const engine::Analytics::Parameters& p) {
        service->LogEngineEvent(name, p);
    });
    // No layer yet: events fall back to the platform seam, which nobody serves here.
    RaceAnalytics::Event("LevelStart", {{"Id", "1"}});
    EXPECT_TRUE(service->Entries().empty());

    // The returned component isn't kept: creating it is enough for the calls below to reach it.
    engine::GameObject::Create("Analytics").AddComponent<Analytics>();
    Frames(5);
    // One call that must give two entries, one from each sink; the table check for LevelQuit fails
    // if either is missing.
    RaceAnalytics::Both("LevelQuit", {{"Name", "Dune Highway"}, {"Type", "Pause"}});
    RaceAnalytics::Screen("Revive");
    // Event and EngineEvent each serve one sink, so LevelRevive needs this call and the
    // EngineEvent call below to match the table.
    RaceAnalytics::Event("LevelRevive", {{"Name", "Dune Highway"},
                                         {"BestScore", "10"},
                                         {"TotalScore", "20"},
                                         {"RaceProgressPercents", "50"},
                                         {"Difficulty", "Easy"},
                                         {"Mode", "Carrer"}});
    RaceAnalytics::EngineEvent("LevelRevive", {{"Name", "Dune Highway"},
                                               {"BestScore", "10"},
                                               {"TotalScore", "20"},
                                               {"RaceProgressPercents", "50"},
                                               {"Difficulty", "Easy"},
                                               {"Mode", "Carrer"}});
    RaceAnalytics::RewardedVideo("LevelRevive");
    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "LevelQuit"));
    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "LevelRevive"));
    const auto screen = std::find_if(service->Entries().begin(), service->Entries().end(),
                                     [](const Entry& e) { return e.kind == Entry::Kind::Screen; });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(screen, service->Entries().end());
    EXPECT_EQ(screen->name, "Revive");
    EXPECT_EQ(service->Count("Screen"), 0) << "a screen view, not an event named Screen";
}

// The other tests rely on MatchesEventTable, so this one feeds it wrong recordings and expects it
// to refuse them. Each refusal differs from a valid recording in one respect, so a failing case
// points at the rule that broke.
TEST_F(AnalyticsTest, TheEventTableCheckCatchesEveryKindOfMistake) {
    struct Case {
        const char* name;
        void (*send)(LocalAnalytics&);
        const char* event;
        bool matches;
    };
    const Case cases[] = {
        {"right",
         [](LocalAnalytics& s) {
             s.LogEvent("Benchmark", {{"Quality", "5"}});
         },
         "Benchmark", true},
        {"never sent", [](LocalAnalytics&) {}, "Benchmark", false},
        {"not in the table", [](LocalAnalytics& s) { s.LogEvent("Benchmarks", {}); }, "Benchmarks", false},
        {"a parameter missing", [](LocalAnalytics& s) { s.LogEvent("Wheelspin", {}); }, "Wheelspin", false},
        {"a parameter too many",
         [](LocalAnalytics& s) {
             s.LogEvent("Wheelspin", {{"Id", "1"}, {"Name", "x"}});
         },
         "Wheelspin", false},
        {"a parameter twice",
         [](LocalAnalytics& s) {
             // The set of names is right here, so a check that ignored repeats would accept it.
             s.LogEvent("Wheelspin", {{"Id", "1"}, {"Id", "2"}});
         },
         "Wheelspin", false},
        {"the game's layer only where both are due",
         [](LocalAnalytics& s) {
             s.LogEvent("LevelQuit", {{"Name", "a"}, {"Type", "b"}});
         },
         "LevelQuit", false},
        {"both",
         [](LocalAnalytics& s) {
             s.LogEvent("LevelQuit", {{"Name", "a"}, {"Type", "b"}});
             // The parameters come in the opposite order to the game's call, which still has to
             // match: the check goes by name, not by position.
             s.LogEngineEvent("LevelQuit", {{"Type", "b"}, {"Name", "a"}});
         },
         "LevelQuit", true},
        {"the engine's where the game's is due",
         [](LocalAnalytics& s) {
             // The names are the ones the game's own Trophy event uses, so the sink is what makes
             // this fail.
             s.LogEngineEvent("Trophy", {{"Type", "1"}, {"Name", "x"}, {"Coins", "3"}});
         },
         "Trophy", false},
        {"no rewarded video after it",
         [](LocalAnalytics& s) {
             s.LogEvent("DailyBonusDoubled", {{"Id", "1"}, {"Type", "c"}, {"Total", "2"}});
         },
         "DailyBonusDoubled", false},
        {"the wrong placement after it",
         [](LocalAnalytics& s) {
             s.LogEvent("DailyBonusDoubled", {{"Id", "1"}, {"Type", "c"}, {"Total", "2"}});
             // "DailyBonus" is only the beginning of the right name, so a comparison by prefix
             // would wrongly pass.
             s.LogEvent("RewardedVideo", {{"Name", "DailyBonus"}});
         },
         "DailyBonusDoubled", false},
        {"its placement after it",
         [](LocalAnalytics& s) {
             s.LogEvent("DailyBonusDoubled", {{"Id", "1"}, {"Type", "c"}, {"Total", "2"}});
             s.LogEvent("RewardedVideo", {{"Name", "DailyBonusDoubled"}});
         },
         "DailyBonusDoubled", true},
        {"a row open to more parameters",
         [](LocalAnalytics& s) {
             // WingType is accepted as an extra here, whereas the extra Name on Wheelspin is
             // refused: whether a row is open is decided per event.
             s.LogEvent("CarCustomization", {{"Id", "1"}, {"Coins", "9"}, {"WingType", "2"}});
         },
         "CarCustomization", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder of its own for each case, apart from the fixture's service, so that entries
        // from one case can't satisfy or spoil the next.
        LocalAnalytics recorder({}, queue);
        c.send(recorder);
        // Turned into a bool because a mismatch is the expected result in many cases; the other
        // tests hand the result straight to EXPECT_TRUE.
        EXPECT_EQ(static_cast<bool>(testing_support::MatchesEventTable(recorder, c.event)), c.matches);
    }
}

TEST_F(AnalyticsTest, EventTrackersSendOnEnableOrOnTheirButtonsClick) {
    auto& analytics = engine::GameObject::Create("Analytics").AddComponent<Analytics>();
    engine::GameObject& screen = engine::GameObject::Create("Shop");
    // Inactive while it is being set up, so the tracker isn't enabled before its trigger and value
    // are filled in.
    screen.SetActive(false);
    auto& button = screen.AddComponent<engine::Button>();
    auto& tracker = screen.AddComponent<EventTracker>();
    tracker.Analytics = engine::Ref<Analytics>(analytics);
    tracker.Trigger = EventTrigger::Enable;
    tracker.Value = "Shop";
    // Activation sends at once, with no frame stepped. The event type was left at its default
    // here, which gives a screen view named after Value.
    screen.SetActive(true);
    ASSERT_EQ(service->Entries().size(), 1u);
    EXPECT_EQ(service->Entries()[0].kind, Entry::Kind::Screen);
    EXPECT_EQ(service->Entries()[0].name, "Shop");
    button.onClick.Invoke();
    EXPECT_EQ(service->Entries().size(), 1u) << "not subscribed with the Enable trigger";

    // Switched to Click while active: subscribed at the next frame.
    tracker.Trigger = EventTrigger::Click;
    tracker.Event = EventType::Custom;
    tracker.Name = "ShopButton";
    tracker.Parameters = {{"Name", "Coins"}, {"Pack", "2"}};
    // The trigger has changed but no frame has run, so the click must still go unheard.
    button.onClick.Invoke();
    EXPECT_EQ(service->Entries().size(), 1u);
    Frames(1);
    button.onClick.Invoke();
    ASSERT_EQ(service->Entries().size(), 2u);
    EXPECT_EQ(service->Entries()[1].name, "ShopButton");
    EXPECT_EQ(service->Entries()[1].parameters,
              (platform::AnalyticsParameters{{"Name", "Coins"}, {"Pack", "2"}}));
    // PrevTrigger has caught up with Trigger after the frame, which marks the change as handled.
    EXPECT_EQ(tracker.PrevTrigger, EventTrigger::Click);

    // Disabled: no longer listening; enabled again: listening once, not twice.
    screen.SetActive(false);
    button.onClick.Invoke();
    EXPECT_EQ(service->Entries().size(), 2u);
    screen.SetActive(true);
    // From two entries to exactly three. A second subscription left over from before the
    // disabling, or a send on activation, would make it four.
    button.onClick.Invoke();
    EXPECT_EQ(service->Entries().size(), 3u);

    // Back to None: unsubscribed at the next frame.
    tracker.Trigger = EventTrigger::None;
    Frames(1);
    button.onClick.Invoke();
    EXPECT_EQ(service->Entries().size(), 3u);
}

// Adds saved settings and a profile to the analytics fixture, so that the play-time tracker can be
// started from a chosen point.
class PlaytimeTrackerTest : public AnalyticsTest {
protected:
    // The base set-up has to run first, as it installs the service that the layer created here
    // sends to.
    void SetUp() override {
        AnalyticsTest::SetUp();
        store.SetDirectory(dir.Path());
        PlayerProfile::SetSettingsStore(&store);
        analytics = engine::Ref<Analytics>(engine::GameObject::Create("Analytics").AddComponent<Analytics>());
    }
    // Runs before the members are destroyed, so the static pointer to the store is cleared while
    // the store still exists and the next test starts without a profile.
    void TearDown() override {
        PlayerProfile::SetCurrentProfile(nullptr);
        PlayerProfile::SetSettingsStore(nullptr);
    }
    using PlayerProfile = Orrindale::Kestova::Saves::PlayerProfile;

    // A started game with a profile that played `seconds` and sent minutes up to `last`.
    PlaytimeTracker& Start(std::uint64_t seconds, int last, bool flag = true) {
        // The tracker is created last, once the profile, the flag, the last minute and GameStarted
        // are in place. GameStarted is switched on here each time, so a test that wants the game
        // not yet started has to clear it after this call.
        auto profile = std::make_shared<Orrindale::Kestova::Saves::Profile>();
        profile->TimePlayed = seconds;
        PlayerProfile::SetCurrentProfile(profile);
        PlayerProfile::Trackers().PlayTime = flag;
        PlayerProfile::Trackers().LastPlayTime = last;
        Orrindale::Kestova::Saves::SaveSystem::GetInstance()->GameStarted = true;
        auto& tracker = engine::GameObject::Create("PlayTime").AddComponent<PlaytimeTracker>();
        tracker.Analytics = analytics;
        return tracker;
    }
    // Collects the minutes in the order they were sent. It takes the first parameter as the
    // minute, and at() throws if an event came without one.
    std::vector<std::string> Minutes() const {
        std::vector<std::string> ids;
        for (const Entry& e : service->Entries())
            if (e.name == "PlayTime") ids.push_back(e.parameters.at(0).second);
        return ids;
    }

    engine::SettingsStore store;
    engine::Ref<Analytics> analytics;
};

TEST_F(PlaytimeTrackerTest, TheFifteenthMinuteIsTheLastEverSent) {
    // 840 seconds played and minute 14 already sent, so the next one due is at 900 seconds.
    PlaytimeTracker& tracker = Start(14 * 60, 14);
    // Brings the total to 899.5 seconds, half a second short of the minute; the next step passes
    // it at 900.5.
    engine.StepSeconds(59.5f);
    EXPECT_TRUE(Minutes().empty());
    engine.StepSeconds(1.0f);
    EXPECT_EQ(Minutes(), std::vector<std::string>{"15"});
    EXPECT_TRUE(testing_support::MatchesEventTable(*service, "PlayTime"));
    // After the last minute the tracker has nothing left to do, so it must switch itself off and
    // clear its saved flag, which keeps it off in later sessions.
    Frames(1);
    EXPECT_FALSE(tracker.enabled());
    EXPECT_FALSE(PlayerProfile::Trackers().PlayTime);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("Trackers", -1), 0) << "persisted";
    EXPECT_EQ(store.GetInt("Tracker.PlayTime.Last", -1), 15);
    // Two further minutes of play, which would be 16 and 17 if the limit didn't hold.
    engine.StepSeconds(120.0f);
    EXPECT_EQ(Minutes().size(), 1u);
}

TEST_F(PlaytimeTrackerTest, SeveralMinutesOfPlayArriveInOneFrame) {
    // Five minutes were played before the minutes were counted: the first frame sends all five.
    Start(5 * 60 + 30, 0);
    Frames(1);
    EXPECT_EQ(Minutes(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(store.GetInt("Tracker.PlayTime.Last", -1), 5);
    // And a profile far past the last minute sends only up to it.
    service->Clear();
    PlayerProfile::SetCurrentProfile(nullptr);
    // 40 minutes played with 13 sent: the backlog stops at 15 instead of running to 40. The first
    // tracker hasn't been destroyed, so the exact list also shows that no minute is sent twice.
    Start(40 * 60, 13);
    Frames(2);
    EXPECT_EQ(Minutes(), (std::vector<std::string>{"14", "15"}));
}

TEST_F(PlaytimeTrackerTest, NothingWithoutTheFlagOrBeforeTheGameStarts) {
    // With the flag off the tracker disables itself, although 3 minutes are waiting and the game
    // has started.
    PlaytimeTracker& off = Start(3 * 60, 0, false);
    engine.StepSeconds(90.0f);
    EXPECT_TRUE(Minutes().empty());
    EXPECT_FALSE(off.enabled());

    Orrindale::Kestova::Saves::SaveSystem::GetInstance()->GameStarted = false;
    PlaytimeTracker& waiting = Start(3 * 60, 0);
    // Start has just switched this on, so it is cleared again before the first frame lets the
    // tracker see it.
    Orrindale::Kestova::Saves::SaveSystem::GetInstance()->GameStarted = false;
    Frames(10);
    EXPECT_TRUE(Minutes().empty());
    EXPECT_FALSE(waiting.GameStarted);
    Orrindale::Kestova::Saves::SaveSystem::GetInstance()->GameStarted = true;
    Frames(1);
    // The 180 seconds played before the start aren't lost: one frame after the game starts, the
    // three waiting minutes go out.
    EXPECT_EQ(Minutes(), (std::vector<std::string>{"1", "2", "3"}));
}

// This component talks to the service without the game's layer, which is never created here. It
// runs once with a good status and once with a refused one.
TEST_F(AnalyticsTest, TheSampleSceneComponentChecksTheServiceItself) {
    for (const char* status : {"Available", "UnavailableUpdating"}) {
        SCOPED_TRACE(status);
        platform::AnalyticsSettings settings;
        settings.Dependencies = status;
        Install(settings);
        engine::GameObject& object = engine::GameObject::Create("Sample");
        auto& intro = engine::GameObject::Create("Intro").AddComponent<engine::Button>();
        auto& menu = engine::GameObject::Create("Menu").AddComponent<engine::Button>();
        auto& sample = object.AddComponent<Orrindale::Kestova::Sample::Analytics>();
        sample.LogIntroButton = engine::Ref<engine::Button>(intro);
        sample.LogMenuButton = engine::Ref<engine::Button>(menu);
        // Opened before the frames, since the component does its check while they run and reports
        // the outcome in the log.
        engine::LogCapture log;
        Frames(5);
        const bool ready = std::string(status) == "Available";
        EXPECT_EQ(sample.IsReady, ready);
        EXPECT_EQ(intro.interactable, ready);
        EXPECT_EQ(service->CollectionEnabled(), ready);
        if (ready) {
            EXPECT_TRUE(
                log.Contains(engine::LogType::Info, "Analytics dependencies resolved; collection is on."));
        } else {
            EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                     "Could not resolve all Analytics dependencies: " + std::string(status)));
        }
        // Invoking the event directly works even when the button isn't interactable, so both
        // screens are recorded in the refused round too.
        intro.onClick.Invoke();
        menu.onClick.Invoke();
        ASSERT_EQ(service->Entries().size(), 2u);
        EXPECT_EQ(service->Entries()[0].name, "Intro");
        EXPECT_EQ(service->Entries()[1].name, "MainMenu");
        EXPECT_EQ(service->Entries()[1].value, "Kestova");
        // Removes this round's component, with a frame for it to take effect, before the next
        // round installs a new service.
        engine::GameObject::Destroy(object);
        Frames(1);
    }
}

}  // namespace
