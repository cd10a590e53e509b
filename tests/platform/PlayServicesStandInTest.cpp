// The play-services stand-in's achievements, leaderboards, review flow and their screens.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIScriptCommands.h"
#include "engine/ui/UISystem.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "platform/PlayServicesCatalogue.h"
#include "tests/support/TempDir.h"

using namespace platform;

namespace {

// Reads this small catalogue, then follows requests to the services from the call to the answer
// and the screen. Answers wait in a queue, so a test drains it to receive them and steps engine
// frames when a dialog or overlay has to react or close. The rig keeps one temporary directory
// while services objects are replaced, so a second player or other settings meet what was stored
// before. The JSON leaves gaps on purpose: "car_a" has no name or description and "board2" has no
// name or rivals, which exercises the defaults.
const char* kCatalogue = R"({
  "achievements": [{"id": "first", "name": "First", "description": "a trophy"}, {"id": "car_a"}],
  "leaderboards": [{"id": "board1", "name": "One", "rivals": [{"name": "Mira", "score": 500},
                                                               {"name": "Ren", "score": 100}]},
                   {"id": "board2"}]
})";

TEST(PlayServicesCatalogueTest, ReadsAchievementsBoardsAndRivals) {
    PlayServicesCatalogue c;
    std::string error;
    ASSERT_TRUE(PlayServicesCatalogue::FromJsonText(kCatalogue, c, error)) << error;
    ASSERT_EQ(c.Achievements.size(), 2u);
    EXPECT_EQ(c.Achievements[0].Description, "a trophy");
    ASSERT_NE(c.FindBoard("board1"), nullptr);
    EXPECT_EQ(c.FindBoard("board1")->Rivals.size(), 2u);
    EXPECT_EQ(c.FindBoard("board1")->Rivals[0].Score, 500);
    // An empty id finds nothing, as an unknown one does; both give null.
    EXPECT_EQ(c.FindBoard(""), nullptr);
    EXPECT_EQ(c.FindAchievement("car_b"), nullptr);
}

// Entries are counted from 1 in the reasons, and a rival is named within its board, so the second
// "a" is reported as achievement 2.
TEST(PlayServicesCatalogueTest, RefusesBadEntriesWithOneReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"achievements": [{"id": "a"}, {"id": "a"}]})", "achievement 2: \"a\" is listed twice"},
        {R"({"achievements": [{"name": "no id"}]})", "achievement 1: \"id\" is missing"},
        {R"({"achievements": [{"id": ""}]})", "achievement 1: \"id\" is empty"},
        {R"({"leaderboards": [{"id": "b", "rivals": [{"name": "x", "score": -1}]}]})",
         "leaderboard 1, rival 1: \"score\" must be a whole number from 0"},
        {R"({"leaderboards": [{"id": "b", "rivals": [{"name": "x", "score": 1.5}]}]})",
         "leaderboard 1, rival 1: \"score\" must be a whole number from 0"},
        {R"({"leaderboards": [{"id": "b", "colour": 1}]})", "leaderboard 1: unknown key \"colour\""},
        {R"({"boards": []})", "the catalogue: unknown key \"boards\""},
        {R"({"achievements": {}})", "\"achievements\" must be a list"},
    };
    for (const auto& c : cases) {
        PlayServicesCatalogue out;
        // One entry is already there, so a reader that filled or cleared the output before it
        // failed would change the size checked below.
        out.Achievements.push_back({"kept", "", ""});
        std::string error;
        EXPECT_FALSE(PlayServicesCatalogue::FromJsonText(c.text, out, error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
        EXPECT_EQ(out.Achievements.size(), 1u) << "left alone: " << c.text;
    }
}

// The stand-in on an engine of its own (headless, as the tests' engines are), with the UI and a
// script player, as the game has it.
struct PlayRig : ::testing::Test {
    engine::Engine engine;
    MainThreadQueue queue;
    engine::UIScriptCommands commands;
    engine::InputSystem* input = nullptr;
    testing_support::TempDir dir;
    // Declared after the queue and the directory it works on, so it is destroyed before them.
    std::unique_ptr<LocalPlayServices> services;
    engine::LogCapture log;

    PlayRig() {
        input = &engine.AddSystem<engine::InputSystem>();
        // Passes script commands on to the UI, which lets a test press a button by its path.
        input->SetScriptHandler(&commands);
        engine.AddSystem<MainThreadQueueSystem>(queue);
        engine.AddSystem<engine::UISystem>();
        engine::Input::state().SetScreenSize(1280, 720);
        Make("g042");
    }
    // Replaces the services but keeps the directory and the queue, so stored progress carries
    // over. The player and the latency in the settings are overwritten here; callers choose just
    // the failures. An empty player means nobody signs in.
    void Make(const std::string& player, PlayServicesSettings settings = {}) {
        settings.PlayerId = player;
        settings.LatencyFrames = 2;
        // The new object is built before the old one is destroyed, as the assignment comes last.
        services = std::make_unique<LocalPlayServices>(dir.Path(), queue, settings);
        PlayServicesCatalogue catalogue;
        std::string error;
        EXPECT_TRUE(PlayServicesCatalogue::FromJsonText(kCatalogue, catalogue, error)) << error;
        services->SetCatalogue(catalogue);
        services->Activate();
        if (player.empty()) return;
        bool ok = false;
        services->Authenticate([&](bool r) { ok = r; });
        // The callback writes to a local variable, so the answer has to arrive before this method
        // returns.
        queue.DrainAll();
        EXPECT_TRUE(ok);
    }
    // Reports and waits for the answer.
    bool Progress(const std::string& id, double percent) {
        // Starts at -1, so a missing answer can be told from a refusal, which gives 0.
        int answer = -1;
        services->ReportProgress(id, percent, [&](bool ok) { answer = ok; });
        queue.DrainAll();
        EXPECT_NE(answer, -1);
        return answer == 1;
    }
    // Works as Progress does: -1 stands for no answer yet, and the queue is drained before the
    // local goes out of scope.
    bool Score(std::int64_t score, const std::string& board) {
        int answer = -1;
        services->ReportScore(score, board, [&](bool ok) { answer = ok; });
        queue.DrainAll();
        EXPECT_NE(answer, -1);
        return answer == 1;
    }
    // Drains step by step instead of all at once, so it checks the delay of the answer as well as
    // its content. The error is copied out only when the caller asks for it.
    std::vector<AchievementRecord> Load(std::string* errorOut = nullptr) {
        std::vector<AchievementRecord> got;
        bool answered = false;
        services->LoadAchievements([&](const std::string& error, const std::vector<AchievementRecord>& r) {
            answered = true;
            got = r;
            if (errorOut) *errorOut = error;
        });
        // With a latency of 2, the answer is still missing after none, one and two drains, and the
        // third one brings it.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(answered) << "answers come LatencyFrames later";
            queue.Drain();
        }
        EXPECT_TRUE(answered);
        return got;
    }
    // Runs a single command at once: the line is stamped with the current run time, so it is due
    // as soon as it is played. A failed parse leaves this helper but not the test that called it.
    void Play(const std::string& command) {
        std::string error;
        auto script =
            engine::InputScript::Parse(std::to_string(engine.clock.runTime) + " " + command + "\n", error);
        ASSERT_TRUE(script) << error;
        input->Play(*script);
    }
};

TEST_F(PlayRig, AchievementsAreStoredWhenReportedAndNeverGoBack) {
    // Stored at the report, before any answer: a report made while quitting is kept.
    services->ReportProgress("first", 100.0, {});
    {
        std::ifstream file(services->SavedGamesDirectory("g042") / LocalPlayServices::kAchievementsFile);
        ASSERT_TRUE(file.good());
        const auto stored = nlohmann::json::parse(file);
        EXPECT_EQ(stored["first"]["completed"], true);
    }
    EXPECT_TRUE(Progress("car_a", 40.0));
    EXPECT_TRUE(Progress("car_a", 10.0));  // accepted, but progress stays at its best
    const std::vector<AchievementRecord> loaded = Load();
    ASSERT_EQ(loaded.size(), 2u);  // every achievement of the catalogue, in its order
    EXPECT_EQ(loaded[0], (AchievementRecord{"first", "First", 100.0, true}));
    // The catalogue gives no name, so it loads as empty, and the best of 40 and 10 is kept.
    EXPECT_EQ(loaded[1], (AchievementRecord{"car_a", "", 40.0, false}));
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Play services: achievement \"first\" unlocked."));
}

TEST_F(PlayRig, RefusedReportsStoreNothing) {
    EXPECT_FALSE(Progress("unknown", 100.0));
    EXPECT_FALSE(Score(10, ""));
    EXPECT_FALSE(Score(10, "board9"));
    // These settings make valid reports fail, unlike the unknown ids above, which are refused for
    // what they ask.
    PlayServicesSettings failing;
    failing.ReportFails = "NetworkError";
    failing.ScoreFails = "NetworkError";
    Make("g042", failing);
    EXPECT_FALSE(Progress("first", 100.0));
    EXPECT_FALSE(Score(10, "board1"));
    Make("");  // signed out
    EXPECT_FALSE(Progress("first", 100.0));
    EXPECT_FALSE(Score(10, "board1"));
    std::string error;
    EXPECT_TRUE(Load(&error).empty());
    EXPECT_EQ(error, "NotAuthenticated");
    // Refusals do not even leave an empty file behind. Achievements are stored per player, while
    // the leaderboards share one file.
    EXPECT_FALSE(std::filesystem::exists(services->SavedGamesDirectory("g042") /
                                         LocalPlayServices::kAchievementsFile));
    EXPECT_FALSE(
        std::filesystem::exists(dir.Path() / "play-services" / LocalPlayServices::kLeaderboardsFile));
    // The log belongs to the rig, so it still holds the refusal from the first services object.
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Play services: score 10 on \"\" refused: no leaderboard id"));
}

TEST_F(PlayRig, AFailedLoadNamesItsError) {
    PlayServicesSettings failing;
    failing.AchievementsLoadFails = "NetworkError";
    Make("g042", failing);
    std::string error;
    // Load also checks the delay, so a failure is seen to arrive no sooner than a success.
    EXPECT_TRUE(Load(&error).empty());
    EXPECT_EQ(error, "NetworkError");
}

TEST_F(PlayRig, BoardsKeepEachPlayersBestAmongTheRivals) {
    EXPECT_TRUE(Score(300, "board1"));
    EXPECT_TRUE(Score(200, "board1"));  // lower: the best stays
    EXPECT_EQ(services->BestScore("g042", "board1"), 300);
    // Another player on the same directory, with g042's 300 still stored.
    Make("p2");
    EXPECT_TRUE(Score(900, "board1"));
    const std::vector<LocalPlayServices::Entry> standings = services->Standings("board1");
    // Two rivals and p2 make three. The 300 of g042 is kept but not listed, since g042 is not
    // signed in.
    ASSERT_EQ(standings.size(), 3u);  // the signed-in player's own score among the rivals
    EXPECT_EQ(standings[0].Name, "p2");
    EXPECT_TRUE(standings[0].IsPlayer);
    EXPECT_EQ(standings[1].Name, "Mira");
    EXPECT_EQ(services->BestScore("g042", "board1"), 300);
    // A board without a score reads as 0.
    EXPECT_EQ(services->BestScore("g042", "board2"), 0);
}

TEST_F(PlayRig, TheLeaderboardScreenListsBothAndClosesByItselfHeadless) {
    EXPECT_TRUE(Progress("first", 100.0));
    EXPECT_TRUE(Score(300, "board1"));
    services->ShowLeaderboardUI();
    PlayServicesOverlay* overlay = services->Showing();
    ASSERT_NE(overlay, nullptr);
    // The overlay holds the game's frames back while it shows, yet run time goes on with the
    // steps, which lets it close.
    EXPECT_TRUE(engine.framesSuspended());
    const std::vector<PlayServicesOverlay::Column>& columns = overlay->Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Heading, "Achievements of g042: 1 of 2");
    // Without a name the id stands in for it, and without a description the dash goes too.
    EXPECT_EQ(columns[0].Lines, (std::vector<std::string>{"[x] First - a trophy", "[ ] car_a"}));
    // The player's 300 ranks between the rivals' 500 and 100; a board with no scores gets a line
    // that says so.
    EXPECT_EQ(columns[1].Lines,
              (std::vector<std::string>{"One", "  1. Mira 500   2. g042 (you) 300   3. Ren 100", "board2",
                                        "  no scores yet"}));
    services->ShowLeaderboardUI();  // one at a time
    EXPECT_EQ(services->Showing(), overlay);
    engine.StepFrames(30);
    EXPECT_TRUE(overlay->IsOpen());
    engine.StepFrames(31);  // a second of run time
    // Asks the services again instead of using the old overlay pointer, which should not be
    // followed once the screen has closed.
    EXPECT_EQ(services->Showing(), nullptr);
    EXPECT_FALSE(engine.framesSuspended());
}

TEST_F(PlayRig, ReviewFlowOutcomes) {
    struct Case {
        const char* name;
        std::string requestFails, launchFails;
        const char* press;  // a button of the dialog, or none: it closes by itself
        std::string requestError, launchError;
        bool dialog;
    };
    const Case cases[] = {
        {"pressed", "", "", "ReviewDialog/Rate", "", "", true},
        {"closed by itself", "", "", nullptr, "", "", true},
        {"request fails", "NetworkError", "", nullptr, "NetworkError", "", false},
        {"launch fails", "", "PlayStoreNotFound", nullptr, "", "PlayStoreNotFound", false},
    };
    for (const Case& c : cases) {
        PlayServicesSettings settings;
        settings.ReviewRequestFails = c.requestFails;
        settings.ReviewLaunchFails = c.launchFails;
        // New services for each case, so the count of reviews shown starts from 0 and is 1 at the
        // most.
        Make("g042", settings);
        // An empty error means success, so "-" marks an answer that has not come yet.
        std::string requestError = "-";
        ReviewInfo info;
        services->RequestReviewFlow([&](const std::string& e, const ReviewInfo& i) {
            requestError = e;
            info = i;
        });
        queue.DrainAll();
        EXPECT_EQ(requestError, c.requestError) << c.name;
        // A failed request gives ticket 0 and nothing to launch, so the rest of the case is
        // skipped.
        if (!c.requestError.empty()) {
            EXPECT_EQ(info.Ticket, 0) << c.name;
            continue;
        }
        std::string launchError = "-";
        services->LaunchReviewFlow(info, [&](const std::string& e) { launchError = e; });
        // Checked before a drain: the dialog appears during the call, and only the answer is
        // queued.
        EXPECT_EQ(services->Showing() != nullptr, c.dialog) << c.name;
        if (c.press) {
            Play(std::string("press ") + c.press);
            engine.StepFrames(2);
            EXPECT_EQ(services->Showing(), nullptr) << c.name;
        } else {
            // Just over a second at sixty frames a second, enough for a dialog to close by itself;
            // with no dialog the frames change nothing.
            engine.StepFrames(61);
        }
        if (c.dialog) {
            EXPECT_EQ(launchError, "-") << c.name << ": the answer comes after the dialog went";
        }
        queue.DrainAll();
        EXPECT_EQ(launchError, c.launchError) << c.name;
        // A launch that fails shows no dialog and is not counted.
        EXPECT_EQ(services->ReviewsShown(), c.dialog ? 1 : 0) << c.name;
        // A wrong button path would show up here as a script failure, with its message.
        EXPECT_TRUE(input->scriptFailure().empty()) << input->scriptFailure();
    }
}

TEST_F(PlayRig, AReviewTicketThatWasNeverIssuedIsRefused) {
    std::string launchError = "-";
    // No request came before, so ticket 7 is unknown. The refusal still arrives through the queue
    // like other answers.
    services->LaunchReviewFlow(ReviewInfo{7}, [&](const std::string& e) { launchError = e; });
    queue.DrainAll();
    EXPECT_EQ(launchError, "InvalidRequest");
    EXPECT_EQ(services->Showing(), nullptr);
}

}  // namespace
