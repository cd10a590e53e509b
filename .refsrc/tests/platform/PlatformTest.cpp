/*
 * Drives the platform services through their public calls and checks what comes back in memory and
 * on disk. The saved-game services post their answers to a MainThreadQueue, so a request shows
 * nothing until the test drains that queue, either frame by frame to measure latency or in one go
 * to get the answer. The settings types are fed JSON text and must either take all of it or leave
 * the target as it was. The crash reporter and the analytics recorder are reached through a
 * process-wide current instance or called directly, and their files are read back line by line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AppendLog.h"
#include "platform/JsonLinesCrashReporter.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfigSettings.h"
#include "tests/support/TempDir.h"

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A delay counts the drains to let pass first: with delay 2 the callbacks run on the third drain
// after posting, with delay 0 on the next one. Callbacks due together keep their posting order, so
// b2 and c2 come ahead of d, which was posted two drains later but falls due on the same one.
TEST(MainThreadQueueTest, CallbacksRunOnTheFrameTheyAreDueInPostingOrder) {
    MainThreadQueue q;
    std::vector<std::string> ran;
    q.Post([&] { ran.push_back("b2"); }, 2);
    q.Post([&] { ran.push_back("a0"); }, 0);
    q.Post([&] { ran.push_back("c2"); }, 2);
    q.Drain();
    EXPECT_EQ(ran, std::vector<std::string>{"a0"});
    q.Drain();
    EXPECT_EQ(ran.size(), 1u);
    // The callback posts to the queue that is running it. Its nested entry has to wait for the
    // next drain, otherwise a callback that reposts itself with no delay would keep a single drain
    // going forever.
    q.Post([&] {
        ran.push_back("d");
        q.Post([&] { ran.push_back("nested"); }, 0);  // never in the same drain
    });
    q.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a0", "b2", "c2", "d"}));
    q.Drain();
    EXPECT_EQ(ran.back(), "nested");
    EXPECT_EQ(q.Pending(), 0u);
}

TEST(MainThreadQueueTest, ACallbackDueInSecondsWaitsForRunTimeNotFrames) {
    MainThreadQueue q;
    std::vector<std::string> ran;
    // Gives the queue its clock before anything is posted: the delay is added to the last time
    // seen, so 1.5 seconds from 10.0 falls due at 11.5.
    q.DrainAt(10.0);
    q.PostAfterSeconds([&] { ran.push_back("late"); }, 1.5);
    q.PostAfterSeconds([&] { ran.push_back("now"); }, 0.0);
    q.DrainAt(10.0);
    EXPECT_EQ(ran, std::vector<std::string>{"now"}) << "a zero delay still waits for the next drain";
    // A hundred drains at 11.49 would satisfy any small frame count, so only the clock can be
    // holding the callback back. At 11.5 exactly it runs, which makes the due time inclusive.
    for (int i = 0; i < 100; ++i) q.DrainAt(11.49);
    EXPECT_EQ(ran.size(), 1u) << "frames alone do not bring it";
    q.DrainAt(11.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "late"}));
    // With an engine, its run time is the clock.
    engine::Engine engine;
    MainThreadQueue e;
    // Posted before the first step, so the half second counts from the start of the engine's run.
    // Twenty-nine steps stay short of it and the thirtieth reaches it. Drain takes no time
    // argument here and follows the engine's clock.
    e.PostAfterSeconds([&] { ran.push_back("engine"); }, 0.5);
    for (int i = 0; i < 29; ++i) {
        engine.Step();
        e.Drain();
    }
    EXPECT_EQ(ran.size(), 2u);
    engine.Step();
    e.Drain();
    EXPECT_EQ(ran.back(), "engine");
}

TEST(RemoteConfigSettingsTest, ReadFromJsonWithOneLineForEachBadKey) {
    RemoteConfigSettings s;
    std::string error;
    // The object mixes a string, whole number, fraction and boolean under "values" because the
    // settings keep them all as text.
    ASSERT_TRUE(RemoteConfigSettings::FromJsonText(
        R"({"values": {"revive_price": 5, "camera_allow_change": "False", "grace": 0.25, "on": true},
            "dependencies": "Available", "settings": "ok", "defaults": "cancel", "fetch": "hang",
            "latencyFrames": 0, "fetchTimeoutSeconds": 5})",
        s, error))
        << error;
    // Numbers and booleans are turned into their JSON spelling, so true becomes "true", while a
    // string is kept letter for letter and "False" keeps its capital.
    EXPECT_EQ(
        s.Values,
        (IRemoteConfig::Values{
            {"camera_allow_change", "False"}, {"grace", "0.25"}, {"on", "true"}, {"revive_price", "5"}}));
    EXPECT_EQ(s.Defaults, RemoteConfigSettings::Outcome::Cancel);
    EXPECT_EQ(s.Fetch, RemoteConfigSettings::Outcome::Hang);
    EXPECT_EQ(s.LatencyFrames, 0);
    // Parses into the same object that the first text filled. The values from that text must be
    // gone afterwards, so a successful parse starts from the defaults and does not merge into what
    // the target held.
    ASSERT_TRUE(RemoteConfigSettings::FromJsonText(R"({"dependencies": "UnavailableUpdating"})", s, error));
    EXPECT_EQ(s.Dependencies, "UnavailableUpdating");
    EXPECT_TRUE(s.Values.empty()) << "what a file does not name keeps its default";

    // Each row pairs one bad text with the exact message it must give. The rows also fix where the
    // rules differ: "hang" is allowed for "fetch" but not for "settings", and zero is a valid
    // latency but not a valid timeout.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"valeus": {}})", "unknown remote-config setting \"valeus\""},
        {R"({"values": []})", "\"values\" must be an object of key to value"},
        {R"({"values": {"k": null}})", "the value of \"k\" must be a string, a number or a boolean"},
        {R"({"values": {"k": [1]}})", "the value of \"k\" must be a string, a number or a boolean"},
        {R"({"settings": "hang"})", "\"settings\" must be \"ok\", \"cancel\" or \"fault\", not \"hang\""},
        {R"({"fetch": true})", "\"fetch\" must be \"ok\", \"cancel\", \"fault\" or \"hang\""},
        {R"({"latencyFrames": 601})", "\"latencyFrames\" must be a whole number from 0 to 600"},
        {R"({"latencyFrames": -1})", "\"latencyFrames\" must be a whole number from 0 to 600"},
        {R"({"latencyFrames": 1.5})", "\"latencyFrames\" must be a whole number from 0 to 600"},
        {R"({"fetchTimeoutSeconds": 0})",
         "\"fetchTimeoutSeconds\" must be a number of seconds above 0 and at most 3600"},
        {R"({"dependencies": 3})", "\"dependencies\" must be a status name such as \"Available\""},
        {R"([1])", "remote-config settings must be a JSON object"},
    };
    for (const auto& [text, reason] : bad) {
        SCOPED_TRACE(text);
        RemoteConfigSettings untouched;
        // A marker value: if the parser wrote into its target before finishing its checks, the 7
        // would be replaced by a parsed or default value.
        untouched.LatencyFrames = 7;
        EXPECT_FALSE(RemoteConfigSettings::FromJsonText(text, untouched, error));
        EXPECT_EQ(error, reason);
        EXPECT_EQ(untouched.LatencyFrames, 7) << "a refused file changes nothing";
    }
}

// A paused application hears nothing: answers due under an overlay arrive in the frames after it.
TEST(MainThreadQueueTest, AnswersWaitWhileAnOverlaySuspendsTheFrames) {
    // The overlay does no work of its own; showing it is enough to hold back the frames in which
    // systems run.
    struct Overlay : engine::ScreenOverlay {
        void OverlayFrame(float) override {}
    } overlay;
    engine::Engine engine;
    MainThreadQueue q;
    // The system drains the queue as part of the engine's frames, so this test never calls Drain
    // itself.
    engine.AddSystem<MainThreadQueueSystem>(q);
    int ran = 0;
    // Delay 1 means the second drain. Five steps under the overlay would be more than enough if
    // they drained the queue, and the two steps after hiding it are exactly what is needed.
    q.Post([&] { ++ran; }, 1);
    engine.ShowOverlay(overlay);
    engine.StepFrames(5);
    EXPECT_EQ(ran, 0);
    engine.HideOverlay(overlay);
    engine.StepFrames(2);
    EXPECT_EQ(ran, 1);
}

// Turns the callback-style saved-game calls into plain ones for the tests: each helper makes a
// request, drains the queue until the answer has run, and returns what the callback received. The
// default player is g042 with a latency of three frames.
class PlayServicesTest : public ::testing::Test {
protected:
    PlayServicesTest() : services(dir.Path(), queue, Settings()) {}
    static PlayServicesSettings Settings() {
        PlayServicesSettings s;
        s.PlayerId = "g042";
        s.LatencyFrames = 3;
        return s;
    }
    // The callback writes to locals by reference, which works because DrainAll runs it before this
    // function returns. DrainAll also runs later work already queued, such as a timed sign-out, so
    // a true result does not mean the player is still signed in afterwards.
    bool SignIn() {
        services.Activate();
        bool answered = false, ok = false;
        services.Authenticate([&](bool r) {
            answered = true;
            ok = r;
        });
        queue.DrainAll();
        EXPECT_TRUE(answered);
        return ok;
    }
    SavedGameStatus Open(SavedGameMetadata& game, const std::string& name = "profile_0.ktvr") {
        // Starts as a failure, so a callback that never ran could not be taken for a successful
        // open. Read and Commit begin the same way.
        SavedGameStatus status = SavedGameStatus::InternalError;
        services.OpenWithAutomaticConflictResolution(name,
                                                     [&](SavedGameStatus s, const SavedGameMetadata& g) {
                                                         status = s;
                                                         // Copies the metadata out, because later reads and
                                                         // commits need it as their handle after the callback
                                                         // has ended.
                                                         game = g;
                                                     });
        queue.DrainAll();
        return status;
    }
    SavedGameStatus Read(const SavedGameMetadata& game, Bytes& out) {
        SavedGameStatus status = SavedGameStatus::InternalError;
        services.ReadBinaryData(game, [&](SavedGameStatus s, const Bytes& b) {
            status = s;
            out = b;
        });
        queue.DrainAll();
        return status;
    }
    // Leaves the caller's metadata as it was: the callback's updated copy is ignored, so a test
    // has to open the game again to see the new played time and description.
    SavedGameStatus Commit(const SavedGameMetadata& game, const Bytes& bytes, std::int64_t played) {
        SavedGameStatus status = SavedGameStatus::InternalError;
        services.CommitUpdate(game, {played, "Saved game at now"}, bytes,
                              [&](SavedGameStatus s, const SavedGameMetadata&) { status = s; });
        queue.DrainAll();
        return status;
    }

    // The order of these members matters. The services are constructed from the directory's path
    // and the queue, so both must be declared first, and since members are destroyed in reverse,
    // the services also go before them.
    testing_support::TempDir dir;
    MainThreadQueue queue;
    LocalPlayServices services;
    engine::LogCapture log;
};

TEST_F(PlayServicesTest, AnswersArriveLatencyFramesLater) {
    services.Activate();
    bool answered = false;
    services.Authenticate([&](bool) { answered = true; });
    // Checks before each drain, so the answer is still absent after zero, one and two drains. The
    // third drain does not deliver it either by the delay rule; the one after the loop is the
    // fourth and does.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(answered) << "frame " << i;
        queue.Drain();
    }
    queue.Drain();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(services.PlayerId(), "g042");
}

TEST_F(PlayServicesTest, SignInOutcomes) {
    // Settings() gives access to the live settings, so a change applies to the next request
    // without building the services again.
    services.Settings().SignInFails = true;
    EXPECT_FALSE(SignIn());
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_EQ(services.PlayerId(), "");
    services.Settings().SignInFails = false;
    services.Settings().PlayerId.clear();  // no account: signed out
    EXPECT_FALSE(SignIn());
    services.Settings().PlayerId = "g042";
    services.Settings().SignOutAfterFrames = 5;
    EXPECT_TRUE(SignIn());
    EXPECT_FALSE(services.IsAuthenticated());  // DrainAll ran past the sign-out as well

    services.Settings().SignOutAfterFrames = 5;
    // A null callback is accepted: nobody is told the result, but the sign-in still takes effect
    // and its sign-out timer still starts.
    services.Authenticate(nullptr);
    for (int i = 0; i < 4; ++i) queue.Drain();  // answered at the fourth frame (latency 3)
    // The sign-out delay counts from the moment the sign-in is answered, not from the request.
    // With latency 3 the answer comes on drain 4, so the player is still signed in through these
    // checks and signed out by drain 9.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(services.IsAuthenticated()) << "frame " << i;
        queue.Drain();
    }
    queue.Drain();  // the fifth frame after signing in
    EXPECT_FALSE(services.IsAuthenticated());
}

TEST_F(PlayServicesTest, SavedGameCommitAndReadBack) {
    ASSERT_TRUE(SignIn());
    SavedGameMetadata game;
    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    Bytes bytes;
    // A game that was never committed opens and reads successfully with no bytes, so a new player
    // is not an error.
    ASSERT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(Commit(game, Bytes{1, 2, 3}, 120), SavedGameStatus::Success);
    // A second open into fresh metadata proves that the played time and description were stored,
    // not just left over in the first handle.
    SavedGameMetadata again;
    ASSERT_EQ(Open(again), SavedGameStatus::Success);
    EXPECT_EQ(again.PlayedTimeSeconds, 120);
    EXPECT_EQ(again.Description, "Saved game at now");
    ASSERT_EQ(Read(again, bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    // Another player's handle reads nothing of this one.
    services.SignOut();
    // The handle was obtained while signed in, yet it does not outlive the session: the sign-in
    // state is checked at each request.
    EXPECT_EQ(Read(again, bytes), SavedGameStatus::NotAuthenticated);
    EXPECT_EQ(Open(again), SavedGameStatus::NotAuthenticated);
}

// Player ids of any length commit and read back; those too long for a file name get a bounded
// hashed directory that keeps the full id, and ids sharing a long prefix stay apart.
TEST_F(PlayServicesTest, LongPlayerIdsCommitAndReadBack) {
    const std::string prefix(300, 'q');
    // The lengths sit on both sides of the limit: "player-" is 7 characters, so an id of 248 just
    // fits into 255 and one of 249 does not. The slashes cannot stand in a file name, the two
    // prefixed ids differ only in their last character, and the byte 0xFE is not valid in UTF-8.
    const std::string ids[] = {std::string(248, 'a'), std::string(249, 'a'), std::string(100, '/'),
                               prefix + "1",          prefix + "2",          std::string(4000, '\xfe')};
    std::set<std::filesystem::path> dirs;
    // Each player commits a different byte, so two ids that shared a directory would show up in
    // the contents as well as in the path.
    std::uint8_t n = 0;
    for (const std::string& id : ids) {
        services.Settings().PlayerId = id;
        ASSERT_TRUE(SignIn());
        SavedGameMetadata game;
        ASSERT_EQ(Open(game), SavedGameStatus::Success) << id.size();
        ASSERT_EQ(Commit(game, Bytes{++n}, 10), SavedGameStatus::Success) << id.size();
        SavedGameMetadata again;
        ASSERT_EQ(Open(again), SavedGameStatus::Success);
        Bytes bytes;
        ASSERT_EQ(Read(again, bytes), SavedGameStatus::Success);
        EXPECT_EQ(bytes, Bytes{n}) << id.size();
        // Hides the fixture's dir inside the loop; this one is the player's own directory.
        const std::filesystem::path dir = services.SavedGamesDirectory(id);
        EXPECT_LE(dir.filename().string().size(), 255u);
        // The insert reports false when the path is already in the set, which would mean two ids
        // had been mapped to one directory.
        EXPECT_TRUE(dirs.insert(dir).second) << id.size();
        // Only ids whose plain name would pass 255 characters are checked for the owner file. The
        // 100 slashes give 107 and are skipped here, however their directory is named.
        if (id.size() + 7 > 255) {
            std::ifstream owner(dir / LocalPlayServices::kOwnerFile);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(owner), {}), id);
        }
    }
    // Today's names stay as they are.
    EXPECT_EQ(services.SavedGamesDirectory("g042").filename(), "player-g042");
    EXPECT_EQ(services.SavedGamesDirectory(std::string(248, 'a')).filename(),
              "player-" + std::string(248, 'a'));
}

TEST_F(PlayServicesTest, TheLongestPlayedVersionWinsAConflict) {
    ASSERT_TRUE(SignIn());
    SavedGameMetadata game;
    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    ASSERT_EQ(Commit(game, Bytes{1}, 100), SavedGameStatus::Success);
    // Adds rival versions behind the open handle. The next open has to choose among 100, 500 and
    // 300 seconds, and the middle one in posting order wins, so neither the first nor the last
    // version is favoured.
    services.AddConflictingVersion("g042", "profile_0.ktvr", Bytes{2}, 500);
    services.AddConflictingVersion("g042", "profile_0.ktvr", Bytes{3}, 300);
    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    EXPECT_EQ(game.PlayedTimeSeconds, 500);
    Bytes bytes;
    ASSERT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, Bytes{2});
    // Resolved once: the losers are gone.
    services.AddConflictingVersion("g042", "profile_0.ktvr", Bytes{4}, 10);
    // The new rival has only 10 seconds, so the version kept from the first conflict, with 500,
    // must win again.
    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    ASSERT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, Bytes{2});
}

TEST_F(PlayServicesTest, FailureSettings) {
    ASSERT_TRUE(SignIn());
    SavedGameMetadata game;
    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    // A known good save to compare with: each failure below must leave these two bytes in the
    // store.
    ASSERT_EQ(Commit(game, Bytes{9, 9}, 1), SavedGameStatus::Success);
    Bytes bytes;

    services.Settings().OpenFails = true;
    SavedGameMetadata failed;
    EXPECT_EQ(Open(failed), SavedGameStatus::InternalError);
    services.Settings().OpenFails = false;

    ASSERT_EQ(Open(game), SavedGameStatus::Success);
    services.Settings().ReadFails = true;
    EXPECT_EQ(Read(game, bytes), SavedGameStatus::InternalError);
    services.Settings().ReadFails = false;
    services.Settings().Empty = true;
    // Both an empty and a corrupt read still report Success. A caller cannot rely on the status
    // alone and has to check the bytes as well.
    EXPECT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_TRUE(bytes.empty());
    services.Settings().Empty = false;
    services.Settings().Corrupt = true;
    EXPECT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_FALSE(bytes.empty());
    EXPECT_NE(bytes, (Bytes{9, 9}));
    services.Settings().Corrupt = false;
    services.Settings().CommitFails = true;
    EXPECT_EQ(Commit(game, Bytes{7}, 2), SavedGameStatus::InternalError);
    services.Settings().CommitFails = false;
    // One last read with the switches off. The stored bytes are unchanged, so corruption touched
    // only the answer and the refused commit of 7 wrote nothing.
    EXPECT_EQ(Read(game, bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, (Bytes{9, 9}));
}

TEST(PlayServicesSettingsTest, ReadFromJson) {
    PlayServicesSettings s;
    std::string error;
    ASSERT_TRUE(PlayServicesSettings::FromJsonText(
        R"({"playerId": "p", "signInFails": true, "openFails": true, "readFails": true, "empty": true,
            "corrupt": true, "commitFails": true, "latencyFrames": 7, "signOutAfterFrames": 90})",
        s, error))
        << error;
    EXPECT_EQ(s.PlayerId, "p");
    EXPECT_TRUE(s.SignInFails && s.OpenFails && s.ReadFails && s.Empty && s.Corrupt && s.CommitFails);
    EXPECT_EQ(s.LatencyFrames, 7);
    EXPECT_EQ(s.SignOutAfterFrames, 90);
    // Several numbers are chosen to look harmless once cut to 32 bits: 4294967298 is 2^32 + 2 and
    // would become 2, and -4294967296 would become 0. The range must therefore be checked before
    // narrowing. 2147483647 fits an int but is still over the limit of 600.
    for (const char* bad :
         {"{\"openFails\": 1}", "{\"unknown\": true}", "[]", "{", "{\"latencyFrames\": 1.5}",
          "{\"latencyFrames\": 4294967298}", "{\"signOutAfterFrames\": -4294967296}",
          "{\"latencyFrames\": 18446744073709551615}", "{\"latencyFrames\": 2147483647}",
          "{\"latencyFrames\": 601}", "{\"latencyFrames\": -1}"}) {
        PlayServicesSettings untouched;
        untouched.LatencyFrames = 4;
        EXPECT_FALSE(PlayServicesSettings::FromJsonText(bad, untouched, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.LatencyFrames, 4);
    }
    // What the settings write reads back to the same settings.
    PlayServicesSettings back;
    // The bad texts were parsed into another object, so s still holds the first text's values with
    // every switch on, which makes a field lost in writing show up as a difference.
    ASSERT_TRUE(PlayServicesSettings::FromJsonText(s.ToJsonText(), back, error)) << error;
    EXPECT_EQ(back, s);
    // The documented maximum itself is accepted.
    ASSERT_TRUE(PlayServicesSettings::FromJsonText("{\"latencyFrames\": 600}", s, error)) << error;
    EXPECT_EQ(s.LatencyFrames, PlayServicesSettings::kMaxLatencyFrames);
    testing_support::TempDir dir;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read.
    std::ofstream(dir.Path() / "ps.json") << R"({"playerId": "file"})";
    ASSERT_TRUE(PlayServicesSettings::FromJsonFile(dir.Path() / "ps.json", s, error));
    EXPECT_EQ(s.PlayerId, "file");
    EXPECT_FALSE(PlayServicesSettings::FromJsonFile(dir.Path() / "missing.json", s, error));
}

TEST(CrashReporterTest, ReportsAreJsonLinesWithTheUserId) {
    engine::Engine engine;  // the current reporter is the engine's
    testing_support::TempDir dir;
    JsonLinesCrashReporter reporter(dir.Path());
    // The static Report calls go to this reporter. It is cleared again before the local reporter
    // is destroyed, and a report made with none set is dropped without error, which is why only
    // two lines are expected.
    ICrashReporter::SetCurrent(&reporter);
    reporter.SetUserId("guid-1");
    // The line break in the stack trace has to be escaped in the JSON, since a raw one would split
    // the report over two lines and break the line-by-line reading below.
    ICrashReporter::Report("first", "  at a\n  at b");
    ICrashReporter::Report("second \"quoted\"", "");
    ICrashReporter::SetCurrent(nullptr);
    ICrashReporter::Report("nowhere", "");
    std::ifstream in(reporter.FilePath());
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["userId"], "guid-1");
    EXPECT_EQ(lines[0]["message"], "first");
    EXPECT_EQ(lines[0]["stackTrace"], "  at a\n  at b");
    EXPECT_EQ(lines[1]["message"], "second \"quoted\"");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
}

TEST(RecordingAnalyticsTest, EventsAreKeptAndLogged) {
    engine::Engine engine;  // the current analytics is the engine's
    RecordingAnalytics analytics;
    IAnalytics::SetCurrent(&analytics);
    engine::LogCapture log;
    IAnalytics::Log("GoogleSaveFailedToOpen");
    IAnalytics::Log("CarUpgrade", {{"Id", "3"}, {"Name", "Power"}});
    IAnalytics::Property("Online", "True");
    IAnalytics::SetCurrent(nullptr);
    // Sent after the recorder was withdrawn, so it must not be counted among the two events.
    IAnalytics::Log("Lost");
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Count("GoogleSaveFailedToOpen"), 1);
    EXPECT_EQ(analytics.Events()[1].parameters[1].second, "Power");
    EXPECT_EQ(analytics.UserProperties().at("Online"), "True");
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Analytics event CarUpgrade Id=3 Name=Power"));
}

TEST(RecordingAnalyticsTest, WithADataDirectoryEachEventAndPropertyIsAJsonLine) {
    testing_support::TempDir dir;
    // The "sub" directory does not exist yet; the recorder has to create it before it can write.
    RecordingAnalytics analytics(dir.Path() / "sub");
    analytics.LogEvent("CarUpgrade", {{"Name", "Power"}, {"Id", "3"}});
    analytics.SetUserProperty("Online", "False");
    analytics.LogEvent("Bare");
    EXPECT_EQ(analytics.FilePath(), dir.Path() / "sub" / RecordingAnalytics::kFileName);
    std::ifstream in(analytics.FilePath());
    std::string line;
    // Uses ordered_json because the plain json type sorts its keys, which would hide whether
    // "Name" was written before "Id".
    std::vector<nlohmann::ordered_json> lines;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "CarUpgrade");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"Name":"Power","Id":"3"})");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    EXPECT_EQ(lines[1]["userProperty"], "Online");
    EXPECT_EQ(lines[1]["value"], "False");
    // An event without parameters still writes an empty object, so a reader can rely on the key
    // being there.
    EXPECT_EQ(lines[2]["parameters"].dump(), "{}");
    // The in-memory recorder without a directory writes nowhere.
    EXPECT_TRUE(RecordingAnalytics().FilePath().empty());
}

// The service logs stay bounded: past the limit the file moves to ".1" (the one before is
// replaced) and a fresh one starts; no line is split or lost from the newest file.
TEST(RecordingAnalyticsTest, TheFileIsRotatedAtItsLimit) {
    testing_support::TempDir dir;
    RecordingAnalytics analytics(dir.Path());
    analytics.SetMaxFileBytes(400);
    // Forty lines are far more than two files of 400 bytes can hold, so the file rotates
    // repeatedly and the oldest events are lost.
    for (int i = 0; i < 40; ++i) analytics.LogEvent("Event" + std::to_string(i));
    const auto rotated = engine::AppendLog::RotatedPath(analytics.FilePath());
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(analytics.FilePath()), 400u);
    EXPECT_LE(std::filesystem::file_size(rotated), 400u);
    std::vector<std::string> lines;
    // The rotated file is read first because its lines are older. Parsing throws on a broken line,
    // so a split one would fail the test here.
    for (const auto& path : {rotated, analytics.FilePath()}) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line)["event"]);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Event39");
    // The two files hold the newest events, in order, without a gap.
    const int first = std::stoi(lines.front().substr(5));
    // The number after the five letters of "Event" in the oldest surviving line sets the start. If
    // that line is Event33, the third must be Event35.
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], "Event" + std::to_string(first + static_cast<int>(k)));
    EXPECT_EQ(engine::AppendLog::kDefaultMaxBytes, 1024u * 1024u);
}

TEST(AppendLogTest, CrashReportsAreBoundedToo) {
    testing_support::TempDir dir;
    JsonLinesCrashReporter reporter(dir.Path());
    // About ten reports of 100 KiB fit into the default limit of 1 MiB, so 25 of them force more
    // than one rotation.
    const std::string big(100 * 1024, 'x');
    for (int i = 0; i < 25; ++i) reporter.ReportException(big, "");
    EXPECT_LE(std::filesystem::file_size(reporter.FilePath()), engine::AppendLog::kDefaultMaxBytes);
    EXPECT_TRUE(std::filesystem::exists(engine::AppendLog::RotatedPath(reporter.FilePath())));
}

}  // namespace
