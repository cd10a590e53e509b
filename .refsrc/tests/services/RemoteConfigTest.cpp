// Remote configuration at start-up against the local stand-in: every way the service can answer,
// the strict readers and the default texts, the rules a remote value must keep, and the cache of
// activated values.
#include "services/LoadRemoteConfig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/RemoteConfigDefaults.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "platform/ICrashReporter.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/MainThreadQueueSystem.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova::Services;
using platform::RemoteConfigSettings;
using Outcome = RemoteConfigSettings::Outcome;

namespace {

// An asset with a field of every type, registered the way the game's assets register theirs.
class SampleConfig : public BaseRemoteConfig {
public:
    // These starting values are spelled again in Reset() and, as texts, in the map of published
    // defaults that a test below expects, so a change here has to be made in all three places.
    float Grace = 1.5f;
    std::uint8_t Price = 10;
    std::uint16_t Cost = 500;
    std::uint32_t Interval = 3600;
    std::int32_t Count = 3;
    bool Enabled = true;
    std::string Label = "Free";
    engine::Color32 Tint{255, 128, 0};

    // Back to the authored values, as a new process would load them.
    void Reset() {
        // A test that runs the sequence more than once must call this in between. Register() hands
        // over the current field values, so a price of 5 left by one run would otherwise be
        // published as the default of the next.
        Grace = 1.5f;
        Price = 10;
        Cost = 500;
        Interval = 3600;
        Count = 3;
        Enabled = true;
        Label = "Free";
        Tint = engine::Color32(255, 128, 0);
    }

    // Both passes go through this one list, so the keys published as defaults and the keys read
    // back cannot drift apart. The setters capture `this`, which is fine because each registry is
    // a local that ends before the config does. The order of the calls matters too: the tests
    // expect log lines in this order, not in the alphabetical order of the keys.
    void Register(RemoteConfigRegistry& r) {
        // The lower bound of 0 lets the zero of a failed parse through, unlike the bound of 1 on
        // sample_interval. Two tests below rely on that difference.
        r.AddFloat(
            "sample_grace", Grace, [this](float v) { Grace = v; }, RemoteConfigRule::AtLeast(0));
        // No rule here, so any byte is taken, including 0, whether the server sent it or a failed
        // parse produced it.
        r.AddByte("sample_price", Price, [this](std::uint8_t v) { Price = v; });
        r.AddUShort("sample_cost", Cost, [this](std::uint16_t v) { Cost = v; });
        r.AddUInt(
            "sample_interval", Interval, [this](std::uint32_t v) { Interval = v; },
            RemoteConfigRule::AtLeast(1));
        r.AddInt(
            "sample_count", Count, [this](std::int32_t v) { Count = v; }, RemoteConfigRule::Between(0, 64));
        r.AddBool("sample_enabled", Enabled, [this](bool v) { Enabled = v; });
        r.AddString("sample_label", Label, [this](const std::string& v) { Label = v; });
        r.AddColor("sample_tint", Tint, [this](engine::Color32 v) { Tint = v; });
    }
    // First pass: the registry is filled from the fields and their current values go into
    // `defaults` as texts.
    void AddRemoteDefaults(RemoteConfigDefaults& defaults) override {
        RemoteConfigRegistry r;
        Register(r);
        r.Publish(defaults);
    }
    // Second pass: a new registry is filled the same way, and reading it calls the setters, which
    // write into this object's fields.
    void ApplyRemoteConfig(RemoteConfigReader& config) override {
        RemoteConfigRegistry r;
        Register(r);
        r.Read(config);
    }
};

// Keeps the message of each reported exception and drops the second argument, so a test can count
// the reports and search their text.
struct RecordingReporter : platform::ICrashReporter {
    std::vector<std::string> reports;
    void SetUserId(std::string_view) override {}
    void ReportException(std::string_view message, std::string_view) override {
        reports.emplace_back(message);
    }
};

class RemoteConfigTest : public ::testing::Test {
protected:
    // The queue has to be an engine system so that stepping the engine can deliver the service's
    // answers. The wall clock is pinned because the age of the cache is measured against it; tests
    // move it by pinning it again.
    void SetUp() override {
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        engine::WallClock::Pin(1'767'225'600);
        platform::ICrashReporter::SetCurrent(&reporter);
    }

    // A fresh stand-in with `settings`, then the sequence run until ready (or `frames` frames).
    LoadRemoteConfig& Run(RemoteConfigSettings settings, int frames = 100) {
        // Each call replaces the service, so its fetch counters start from zero, while the
        // directory stays the same and carries the cache file from one run to the next.
        service = std::make_unique<platform::LocalRemoteConfig>(dir.Path(), queue, std::move(settings));
        // This must come before Init(), which looks for the current service and fails at once when
        // there is none.
        platform::IRemoteConfig::SetCurrent(service.get());
        auto& load = engine::GameObject::Create("RemoteConfig").AddComponent<LoadRemoteConfig>();
        load.Configs.emplace_back(&config);
        load.Configs.emplace_back();  // an absent entry is skipped in both passes
        load.Init();
        // Stops at the first frame on which the sequence is ready, done or failed. With `frames`
        // at 0 nothing is stepped, and the caller drives the engine itself.
        for (int i = 0; i < frames && !load.IsReady(); ++i) engine.Step();
        return load;
    }

    // Members are destroyed in reverse order: the service goes first, while the directory and the
    // queue it was given still exist. GoogleTest builds a new fixture for each test, so no cache
    // is passed from one test to another.
    testing_support::TempDir dir;
    platform::MainThreadQueue queue;
    engine::Engine engine;
    SampleConfig config;
    RecordingReporter reporter;
    std::unique_ptr<platform::LocalRemoteConfig> service;
};

// Sets just the values the server would send; every outcome and time keeps its default, with which
// the whole sequence succeeds.
RemoteConfigSettings Server(platform::IRemoteConfig::Values values) {
    RemoteConfigSettings s;
    s.Values = std::move(values);
    return s;
}

TEST_F(RemoteConfigTest, EveryAnswerOfTheServiceEndsInItsStateWithItsExactLine) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one changes a single setting of an otherwise working service.
        void (*configure)(RemoteConfigSettings&);
        RemoteConfigState state;
        const char* error;  // the one error line, or null
    };
    const Case cases[] = {
        {"all ok", [](RemoteConfigSettings&) {}, RemoteConfigState::Done, nullptr},
        {"dependencies missing", [](RemoteConfigSettings& s) { s.Dependencies = "UnavailableMissing"; },
         RemoteConfigState::Failed, "Could not resolve all RemoteConfig dependencies: UnavailableMissing"},
        {"settings cancelled", [](RemoteConfigSettings& s) { s.Settings = Outcome::Cancel; },
         RemoteConfigState::Failed, "RemoteConfig Failed at state Settings, because request was cancled"},
        {"settings fault", [](RemoteConfigSettings& s) { s.Settings = Outcome::Fault; },
         RemoteConfigState::Failed, "RemoteConfig Failed at state Settings, because request failed"},
        {"defaults cancelled", [](RemoteConfigSettings& s) { s.Defaults = Outcome::Cancel; },
         RemoteConfigState::Failed, "RemoteConfig Failed at state Defaults, because request was cancled"},
        {"defaults fault", [](RemoteConfigSettings& s) { s.Defaults = Outcome::Fault; },
         RemoteConfigState::Failed, "RemoteConfig Failed at state Defaults, because request failed"},
        {"fetch cancelled", [](RemoteConfigSettings& s) { s.Fetch = Outcome::Cancel; },
         RemoteConfigState::Failed, "RemoteConfig Failed at state LoadValues, because request was cancled"},
        {"fetch fault", [](RemoteConfigSettings& s) { s.Fetch = Outcome::Fault; }, RemoteConfigState::Failed,
         "RemoteConfig Failed at state LoadValues, because request failed"},
        {"fetch hangs", [](RemoteConfigSettings& s) { s.Fetch = Outcome::Hang; }, RemoteConfigState::Failed,
         "RemoteConfig Failed at state LoadValues, because request failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The config object outlives the loop's turns. Without this, the 5 applied by the
        // successful case would still be there when a failing case checks for 10.
        config.Reset();
        RemoteConfigSettings settings = Server({{"sample_price", "5"}, {"sample_label", "Half price"}});
        c.configure(settings);
        // A new capture for each case, so the comparison with a list of exactly one line does not
        // see errors of earlier cases.
        engine::LogCapture log;
        // The hanging fetch has to wait for its time-out, hence the higher frame limit. The other
        // cases leave the loop as soon as they are ready.
        LoadRemoteConfig& load = Run(settings, 1000);
        EXPECT_EQ(load.State, c.state);
        EXPECT_TRUE(load.IsReady());
        if (c.error != nullptr) {
            EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{c.error});
            EXPECT_EQ(load.Error(), c.error);
            EXPECT_EQ(config.Price, 10) << "nothing is applied after a failure";
            EXPECT_EQ(config.Label, "Free");
        } else {
            EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
            EXPECT_EQ(config.Price, 5);
            EXPECT_EQ(config.Label, "Half price");
            EXPECT_EQ(config.Grace, 1.5f) << "a key the server does not set reads its own default back";
            EXPECT_EQ(config.Tint, engine::Color32(255, 128, 0, 255));
            // Only keys whose value differs from the authored one are listed. The six keys the
            // server leaves out read their defaults back and so do not appear.
            EXPECT_EQ(load.Changed(), (std::map<std::string, std::string>{{"sample_label", "Half price"},
                                                                          {"sample_price", "5"}}));
        }
    }
}

TEST_F(RemoteConfigTest, AHangingFetchFaultsOnlyWhenItsTimeOutRunsOut) {
    RemoteConfigSettings settings;
    settings.Fetch = Outcome::Hang;
    settings.FetchTimeoutSeconds = 2.0;
    // With no added latency, the sequence reaches the fetch quickly and the time measured below is
    // almost entirely the time-out.
    settings.LatencyFrames = 0;
    // Zero frames: the test needs to catch the moment the state becomes LoadValues, which Run()
    // would step past.
    LoadRemoteConfig& load = Run(settings, 0);
    while (load.State != RemoteConfigState::LoadValues && engine.clock.runTime < 1.0) engine.Step();
    ASSERT_EQ(load.State, RemoteConfigState::LoadValues);
    // The loop above stops on the first frame in LoadValues, so this is the start of the wait,
    // accurate to about a frame. Its limit of 1.0 seconds turns a stuck sequence into a failed
    // assertion instead of an endless loop.
    const double asked = engine.clock.runTime;
    // 1.9 seconds is just short of the 2.0 second time-out, so a fetch that gave up early would be
    // caught here.
    engine.StepSeconds(1.9f);
    ASSERT_EQ(load.State, RemoteConfigState::LoadValues) << "still waiting for the fetch";
    while (!load.IsReady() && engine.clock.runTime < 10.0) engine.Step();
    EXPECT_EQ(load.State, RemoteConfigState::Failed);
    // The tolerance is two and a half frames of 1/60 second, about 0.042 seconds, because both the
    // start and the end are seen only on frame boundaries.
    EXPECT_NEAR(engine.clock.runTime - asked, 2.0, 2.5 / 60.0);
}

TEST_F(RemoteConfigTest, TheSequencePublishesEveryFieldAndRunsOnce) {
    LoadRemoteConfig& load = Run(Server({}));
    ASSERT_EQ(load.State, RemoteConfigState::Done);
    // An exact comparison of the whole map: a field added to Register() must be added here as
    // well. The tint is written without its alpha.
    EXPECT_EQ(service->Defaults(), (platform::IRemoteConfig::Values{{"sample_cost", "500"},
                                                                    {"sample_count", "3"},
                                                                    {"sample_enabled", "True"},
                                                                    {"sample_grace", "1.5"},
                                                                    {"sample_interval", "3600"},
                                                                    {"sample_label", "Free"},
                                                                    {"sample_price", "10"},
                                                                    {"sample_tint", "0xff8000"}}));
    EXPECT_EQ(service->FetchSettings().FetchTimeoutInMilliseconds, 0u);
    // Twelve hours in milliseconds: 12 * 3600 * 1000 = 43,200,000. Development builds use 0, so no
    // cached value is ever recent enough to be served.
    EXPECT_EQ(service->FetchSettings().MinimumFetchIntervalInMilliseconds,
              Orrindale::BaseBehaviour::kDevChecks ? 0u : 43'200'000u);
    EXPECT_TRUE(load.Changed().empty());
    // A second start asks nothing of the service.
    platform::IRemoteConfig* first = load.Remote;
    // Taken before the second Init(), so that any request it queued would show as a difference.
    const std::size_t pending = queue.Pending();
    load.Init();
    EXPECT_EQ(load.Remote, first);
    EXPECT_EQ(queue.Pending(), pending);
    EXPECT_EQ(load.State, RemoteConfigState::Done);
}

TEST_F(RemoteConfigTest, WithoutAServiceTheSequenceFailsAtOnce) {
    engine::LogCapture log;
    // Built by hand instead of through Run(), which would install a service. No frame is stepped
    // either: the failure has to be there when Init() returns.
    auto& load = engine::GameObject::Create("RemoteConfig").AddComponent<LoadRemoteConfig>();
    load.Configs.emplace_back(&config);
    load.Init();
    EXPECT_EQ(load.State, RemoteConfigState::Failed);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Could not resolve all RemoteConfig dependencies: Missing"));
}

TEST_F(RemoteConfigTest, BadTextsZeroTheirFieldsLogTheirTypeAndLeaveTheOthers) {
    engine::LogCapture log;
    // Each bad text fails in its own way: letters for a byte, 70000 above the 65535 of a ushort, a
    // word that is neither true nor false, digits that are not hexadecimal, and a float text that
    // is not a decimal number. The label has spaces at both ends to show that strings are not
    // trimmed.
    LoadRemoteConfig& load = Run(Server({{"sample_price", "abc"},
                                         {"sample_cost", "70000"},
                                         {"sample_enabled", "yes"},
                                         {"sample_tint", "0xZZ"},
                                         {"sample_grace", "nan"},
                                         {"sample_label", "  kept as it stands "}}));
    EXPECT_EQ(config.Price, 0);
    EXPECT_EQ(config.Cost, 0);
    EXPECT_FALSE(config.Enabled);
    // The zero of a colour is opaque black, not transparent: the alpha stays 255.
    EXPECT_EQ(config.Tint, engine::Color32(0, 0, 0, 255));
    EXPECT_EQ(config.Grace, 0.0f) << "zero keeps the rule (at least 0)";
    EXPECT_EQ(config.Label, "  kept as it stands ");
    EXPECT_EQ(config.Interval, 3600u);
    // The lines come in the order of Register(), starting with the float, although the server's
    // map is sorted by key. Each quotes the text as received and the type name of the field.
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (std::vector<std::string>{
                  "Failed to parse remote config value \"nan\" for key \"sample_grace\" to type \"float\"",
                  "Failed to parse remote config value \"abc\" for key \"sample_price\" to type \"byte\"",
                  "Failed to parse remote config value \"70000\" for key \"sample_cost\" to type \"ushort\"",
                  "Failed to parse remote config value \"yes\" for key \"sample_enabled\" to type \"bool\"",
                  "Failed to parse remote config value \"0xZZ\" for key \"sample_tint\" to type \"color\"",
              }));
    EXPECT_EQ(load.ParseErrors(), 5);
    EXPECT_EQ(load.Changed(), (std::map<std::string, std::string>{{"sample_label", "  kept as it stands "}}))
        << "a text that did not parse changed nothing";
    ASSERT_EQ(reporter.reports.size(), 1u) << "only the colour is reported";
    EXPECT_NE(reporter.reports[0].find("sample_tint"), std::string::npos);
}

TEST_F(RemoteConfigTest, AValueBreakingItsRuleKeepsTheAuthoredValueWithOneLine) {
    engine::LogCapture log;
    // All four texts parse, so this is about the rules alone: 0 is below 1, 65 is above 64 and
    // -0.5 is below 0, while the price has no rule to break.
    LoadRemoteConfig& load = Run(Server(
        {{"sample_interval", "0"}, {"sample_count", "65"}, {"sample_grace", "-0.5"}, {"sample_price", "0"}}));
    EXPECT_EQ(config.Interval, 3600u);
    EXPECT_EQ(config.Count, 3);
    EXPECT_EQ(config.Grace, 1.5f);
    EXPECT_EQ(config.Price, 0) << "a key without a rule takes any value of its type";
    EXPECT_EQ(load.Changed(), (std::map<std::string, std::string>{{"sample_price", "0"}}))
        << "a value that broke its rule changed nothing";
    // The value after "keeping" is the one the field already held, and the quoted value is the
    // server's text.
    EXPECT_EQ(
        log.Messages(engine::LogType::Warning),
        (std::vector<std::string>{
            "Remote config value \"-0.5\" for key \"sample_grace\" breaks its rule (at least 0); keeping 1.5",
            "Remote config value \"0\" for key \"sample_interval\" breaks its rule (at least 1); keeping "
            "3600",
            "Remote config value \"65\" for key \"sample_count\" breaks its rule (0 to 64); keeping 3",
        }));
}

TEST_F(RemoteConfigTest, AParseFailureZeroesAndTheRuleThenJudgesTheZero) {
    engine::LogCapture log;
    // "soon" parses to nothing and becomes 0, and 0 is below the minimum of 1, so the field keeps
    // 3600. One bad text therefore logs both an error and a warning; with a minimum of 0 the zero
    // would have been applied.
    Run(Server({{"sample_interval", "soon"}}));
    EXPECT_EQ(config.Interval, 3600u);
    EXPECT_TRUE(log.Contains(
        engine::LogType::Error,
        "Failed to parse remote config value \"soon\" for key \"sample_interval\" to type \"uint\""));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Remote config value \"soon\" for key \"sample_interval\" "
                             "breaks its rule (at least 1); keeping 3600"));
}

TEST_F(RemoteConfigTest, ActivatedValuesAreCachedAndServedWithinTheMinimumInterval) {
    if (Orrindale::BaseBehaviour::kDevChecks) GTEST_SKIP() << "development builds fetch every time";
    Run(Server({{"sample_price", "5"}}));
    ASSERT_EQ(config.Price, 5);
    EXPECT_EQ(service->ServerFetches(), 1);
    std::ifstream in(dir.Path() / platform::LocalRemoteConfig::kCacheFile);
    const nlohmann::json cache = nlohmann::json::parse(in);
    EXPECT_EQ(cache["fetchTime"], 1'767'225'600);
    // The cache holds what the server sent, not the defaults of the other keys.
    EXPECT_EQ(cache["values"], nlohmann::json({{"sample_price", "5"}}));

    // Eleven hours later the server has a new price, but the device keeps its activated values.
    engine::WallClock::Pin(1'767'225'600 + 11 * 3600);
    // Needed for the next check to mean anything: without it the price would still be 5 from the
    // first run, even if the cache were never read.
    config.Reset();
    Run(Server({{"sample_price", "7"}}));
    EXPECT_EQ(config.Price, 5);
    EXPECT_EQ(service->CachedFetches(), 1);
    EXPECT_EQ(service->ServerFetches(), 0);

    // Past twelve hours the server is asked again.
    engine::WallClock::Pin(1'767'225'600 + 12 * 3600);
    config.Reset();
    Run(Server({{"sample_price", "7"}}));
    EXPECT_EQ(config.Price, 7);
    EXPECT_EQ(service->ServerFetches(), 1);

    // A cache stamped in the future (the clock was set back) is stale too, and a broken one is
    // fetched over with a warning.
    engine::WallClock::Pin(1'767'225'600);
    config.Reset();
    Run(Server({{"sample_price", "8"}}));
    EXPECT_EQ(config.Price, 8);
    // The stream is a temporary, closed at the end of the statement, so the broken text is on disk
    // before the next run opens the file.
    std::ofstream(dir.Path() / platform::LocalRemoteConfig::kCacheFile) << "{not json";
    engine::LogCapture log;
    config.Reset();
    // The clock has not moved since the last fetch, so a readable cache would have been served and
    // given 8. Getting 9 shows that the broken one was passed over.
    Run(Server({{"sample_price", "9"}}));
    EXPECT_EQ(config.Price, 9);
    EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesTheCacheAlone) {
    Run(Server({{"sample_price", "5"}}));
    const std::filesystem::path cache = dir.Path() / platform::LocalRemoteConfig::kCacheFile;
    std::ifstream before(cache);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    RemoteConfigSettings failing = Server({{"sample_price", "6"}});
    failing.Fetch = Outcome::Fault;
    // Thirteen hours is past the minimum interval, so the cache from the first run is stale and
    // cannot answer in place of the failing fetch.
    engine::WallClock::Pin(1'767'225'600 + 13 * 3600);
    Run(failing);
    std::ifstream after(cache);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), text);
}

// ---- the readers and the default texts ----

TEST(RemoteConfigReaders, FloatsTakeOnlyDecimalTexts) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Accepted texts may have blanks or tabs around them, a single sign, and a point with digits
    // on just one side. Anything left over after the number refuses the whole text, as in "1.5f"
    // and "1.5 2", and so does an exponent without digits.
    const Case cases[] = {
        {"1.5", true, 1.5f},
        {"  -2.25\t", true, -2.25f},
        {"+3", true, 3.0f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1e3", true, 1000.0f},
        {"1E-2", true, 0.01f},
        {"-0", true, -0.0f},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"3.5e38", false, 0},  // beyond a float
        {"1e-50", false, 0},   // below the smallest float
        {"nan", false, 0},
        {"NaN", false, 0},
        {"inf", false, 0},
        {"-Infinity", false, 0},
        {"0x1p3", false, 0},
        {"1.5f", false, 0},
        {"1,5", false, 0},
        {"1.5 2", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"++1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 42, so an output that was touched by a refused text, or left alone by an
        // accepted one, is noticed.
        float value = 42.0f;
        EXPECT_EQ(LoadRemoteConfig::ParseFloat(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            // -0.0f == 0.0f is true, so the comparison above cannot tell whether "-0" kept its
            // sign.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        } else {
            EXPECT_EQ(value, 42.0f) << "a refused text leaves the output alone";
        }
    }
}

TEST(RemoteConfigReaders, IntegersTakeDecimalDigitsWithinTheirType) {
    struct Case {
        const char* text;
        // One reader serves every integer type, with the limits given by the caller. 64 bits are
        // needed because 4294967295, the top of the unsigned 32-bit range, does not fit a signed
        // 32-bit integer.
        std::int64_t min, max;
        bool ok;
        std::int64_t value;
    };
    constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
    // Each limit is tried together with its neighbour just outside. The range is applied to the
    // value, not the sign, so "-0" is fine where "-1" is not; leading zeros do not mean octal; and
    // the 23-digit row overflows even 64 bits and must be refused, not wrapped.
    const Case cases[] = {
        {"255", 0, 255, true, 255},
        {"256", 0, 255, false, 0},
        {"-1", 0, 255, false, 0},
        {"-0", 0, 255, true, 0},
        {" +7 ", 0, 255, true, 7},
        {"007", 0, 255, true, 7},
        {"65535", 0, 65535, true, 65535},
        {"65536", 0, 65535, false, 0},
        {"4294967295", 0, 4294967295, true, 4294967295},
        {"4294967296", 0, 4294967295, false, 0},
        {"-2147483648", kIntMin, kIntMax, true, kIntMin},
        {"2147483648", kIntMin, kIntMax, false, 0},
        {"99999999999999999999999", kIntMin, kIntMax, false, 0},
        {"1.0", 0, 255, false, 0},
        {"1e2", 0, 255, false, 0},
        {"0x10", 0, 255, false, 0},
        {"12abc", 0, 255, false, 0},
        {"abc", 0, 255, false, 0},
        {"", 0, 255, false, 0},
        {"+", 0, 255, false, 0},
        {"1 2", 0, 255, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t value = 42;
        EXPECT_EQ(LoadRemoteConfig::ParseInteger(c.text, c.min, c.max, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 42);
    }
}

TEST(RemoteConfigReaders, BooleansAndColours) {
    // The number is the expected result: 1 for true, 0 for false and -1 for a refused text. Case
    // and surrounding blanks do not matter, but the word must be complete and alone, and "1" is
    // not taken for true.
    const std::pair<const char*, int> bools[] = {{"True", 1},   {"false", 0}, {" TRUE ", 1}, {"fAlSe", 0},
                                                 {"1", -1},     {"yes", -1},  {"", -1},      {"True!", -1},
                                                 {"Tru e", -1}, {"truee", -1}};
    for (const auto& [text, expected] : bools) {
        SCOPED_TRACE(text);
        bool value = true;
        EXPECT_EQ(LoadRemoteConfig::ParseBool(text, value), expected >= 0);
        if (expected >= 0) {
            EXPECT_EQ(value, expected == 1);
        }
    }
    struct Colour {
        const char* text;
        bool ok;
        engine::Color32 value;
    };
    // The text is a hexadecimal number of up to 32 bits, with or without the prefix: 0xff8000
    // splits into ff = 255, 80 = 128 and 00 = 0. The value limits it, not the digit count: ten
    // digits with leading zeros pass, while 0x1ff8000ff needs 33 bits and is refused. The alpha is
    // 255 whatever the text says.
    const Colour colours[] = {
        {"0xff8000", true, {255, 128, 0, 255}},
        {"FF8000", true, {255, 128, 0, 255}},
        {"0X0a0B0c", true, {10, 11, 12, 255}},
        {"80ff8000", true, {255, 128, 0, 255}},  // the top byte is dropped
        {"0x00000000ff", true, {0, 0, 255, 255}},
        {" 0xf ", true, {0, 0, 15, 255}},
        {"0x", false, {}},
        {"", false, {}},
        {"0x1ff8000ff", false, {}},
        {"#ff8000", false, {}},
        {"0xff80 00", false, {}},
        {"-1", false, {}},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.text);
        // A start value that no row expects, its alpha of 4 included, so an accepted text has to
        // write all four channels.
        engine::Color32 value(1, 2, 3, 4);
        EXPECT_EQ(LoadRemoteConfig::ParseColor(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(RemoteConfigDefaultTexts, EachTypeIsWrittenLocaleFree) {
    RemoteConfigDefaults d;
    d.AddFloat("f", 0.1f);
    d.AddFloat("big", 1e10f);
    d.AddFloat("whole", 3.0f);
    d.AddFloat("neg", -0.0f);
    d.AddByte("b", 255);
    d.AddUShort("us", 65535);
    d.AddUInt("ui", 4294967295u);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would not be
    // an int literal.
    d.AddInt("i", -2147483647 - 1);
    d.AddBool("t", true);
    d.AddBool("n", false);
    d.AddString("s", "any text, as it is");
    d.AddColor("c", engine::Color32(255, 128, 0, 7));
    // Floats get a short text that still reads back to the same value, hence "0.1" and not the
    // longer decimal that is stored. The sign of negative zero is kept, booleans are capitalised,
    // and the colour's alpha of 7 is dropped.
    EXPECT_EQ(d.Get(), (RemoteConfigDefaults::Map{{"f", "0.1"},
                                                  {"big", "1e+10"},
                                                  {"whole", "3"},
                                                  {"neg", "-0"},
                                                  {"b", "255"},
                                                  {"us", "65535"},
                                                  {"ui", "4294967295"},
                                                  {"i", "-2147483648"},
                                                  {"t", "True"},
                                                  {"n", "False"},
                                                  {"s", "any text, as it is"},
                                                  {"c", "0xff8000"}}));
    EXPECT_EQ(d.TypeOf("c"), "color");
    EXPECT_EQ(d.TypeOf("us"), "ushort");
    // An unknown key gives an empty type name, which tells it apart from every registered one.
    EXPECT_EQ(d.TypeOf("missing"), "");
}

TEST(RemoteConfigDefaultTexts, AKeyAddedTwiceKeepsTheFirstAndIsNamed) {
    engine::LogCapture log;
    RemoteConfigDefaults d;
    d.AddFloat("k", 1.0f);
    // The second call differs in both type and value, so the checks below show that neither the
    // text nor the type of the first is overwritten.
    d.AddByte("k", 2);
    EXPECT_EQ(d.Get().at("k"), "1");
    EXPECT_EQ(d.TypeOf("k"), "float");
    EXPECT_EQ(d.Duplicates(), std::vector<std::string>{"k"});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Remote config default for key \"k\" added twice"));
}

TEST(RemoteConfigDefaultTexts, EveryFloatTextReadsBackToTheSameFloat) {
    // Bit patterns spread over every exponent, subnormals and the extremes included.
    std::vector<float> values = {std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 0.3f,
                                 16777217.0f,
                                 1.0f / 3.0f};
    // 0x7f800000 is the pattern of infinity, so every pattern below it is a finite positive float.
    // The step gives roughly 28,700 values, over a hundred for each exponent, without walking
    // through all two billion.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u)
        values.push_back(std::bit_cast<float>(bits));
    for (float v : values) {
        // The patterns above are all positive; the negative half is covered by negating each one.
        for (float signed_ : {v, -v}) {
            const std::string text = RemoteConfigDefaults::FloatText(signed_);
            float back = 0.0f;
            // Subnormals are refused as out of range on the way back; the game's fields never
            // hold them, and every normal float must come back exactly.
            if (std::fabs(signed_) < std::numeric_limits<float>::min()) continue;
            ASSERT_TRUE(LoadRemoteConfig::ParseFloat(text, back)) << text;
            // Comparing the bits demands an exact round trip, with no tolerance for a last digit
            // lost in the text.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(signed_)) << text;
        }
    }
    // A colour default of red 255, green 128, blue 0 reads back the same, opaque.
    engine::Color32 colour;
    // The alpha of 40 is not part of the text, so it cannot come back, and the reader fills in
    // 255.
    ASSERT_TRUE(LoadRemoteConfig::ParseColor(RemoteConfigDefaults::ColorText({255, 128, 0, 40}), colour));
    EXPECT_EQ(colour, engine::Color32(255, 128, 0, 255));
}

}  // namespace
