// Achievements and the review prompt over the play-services stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/ICrashReporter.h"
#include "platform/LocalPlayServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/MainThreadQueueSystem.h"
#include "platform/PlayServicesCatalogue.h"
#include "services/play/AchievementSystem.h"
#include "services/play/InAppReview.h"
#include "services/play/LeaderboardIds.h"
#include "tests/support/TempDir.h"

using namespace Orrindale::Kestova;
using Services::AchievementSystem;
using Services::InAppReview;

namespace {

// Drives achievements, leaderboard posts and the in-app review prompt against a local
// play-services object and checks what was asked, stored, logged and reported. Start signs a
// player in and publishes that object as the current one; the services under test then send
// requests whose answers arrive only when the engine is stepped. A test therefore acts, steps a
// few frames and then looks at the result. Exception reports collect in a vector that the review
// tests compare whole. ReviewGame builds on the same fixture and adds a ticket rule and a loop
// that runs the loading routine.
struct Reports : platform::ICrashReporter {
    std::vector<std::string> messages;
    void SetUserId(std::string_view) override {}
    void ReportException(std::string_view message, std::string_view) override {
        messages.emplace_back(message);
    }
};

// A game's engine with the stand-in signed in (or not) and a small catalogue.
struct PlayGame : ::testing::Test {
    // The order of these members matters: play is built from dir and queue, so it is declared
    // after them and destroyed before them.
    engine::Engine engine;
    platform::MainThreadQueue queue;
    testing_support::TempDir dir;
    std::unique_ptr<platform::LocalPlayServices> play;
    Reports reports;
    engine::LogCapture log;
    AchievementSystem achievements;

    PlayGame() {
        engine.AddSystem<platform::MainThreadQueueSystem>(queue);
        platform::ICrashReporter::SetCurrent(&reports);
    }
    ~PlayGame() override {
        platform::IPlayServices::SetCurrent(nullptr);
        platform::ICrashReporter::SetCurrent(nullptr);
    }
    // Builds fresh play services for one player; an empty name leaves nobody signed in. PlayerId
    // and LatencyFrames are overwritten whatever the caller passed, while other settings, such as
    // a forced failure, are kept. A test may call it again to change player.
    void Start(const std::string& player, platform::PlayServicesSettings settings = {}) {
        settings.PlayerId = player;
        settings.LatencyFrames = 1;
        // The assignment below destroys the services of an earlier Start, so the global pointer
        // must let go of them first.
        platform::IPlayServices::SetCurrent(nullptr);
        play = std::make_unique<platform::LocalPlayServices>(dir.Path(), queue, settings);
        platform::PlayServicesCatalogue catalogue;
        // The order counts: "car" is the third entry, and a test expects it at index 2.
        for (const char* id : {AchievementSystem::FIRST_OF_MANY, "done", "car"})
            catalogue.Achievements.push_back({id, "", ""});
        catalogue.Leaderboards.push_back({"leaderboard_track1", "", {}});
        play->SetCatalogue(catalogue);
        play->Activate();
        play->Authenticate({});
        // No frame is stepped inside Start, so the queue is drained by hand to settle the sign-in
        // before the services become current.
        queue.DrainAll();
        platform::IPlayServices::SetCurrent(play.get());
    }
    void Load() {
        achievements.LoadAchievements();
        engine.StepFrames(3);
    }
    // Reads what the service stored rather than what the achievements object believes. It looks
    // only at player g042, and an id that is not stored counts as not completed.
    bool Completed(const std::string& id) const {
        for (const auto& r : play->StoredAchievements("g042"))
            if (r.Id == id) return r.Completed;
        return false;
    }
};

TEST_F(PlayGame, SignedOutAchievementsLoadEmptyAtOnceAndNothingIsReported) {
    Start("");
    achievements.LoadAchievements();
    // No frame has been stepped, so without a player the load must finish inside the call itself.
    EXPECT_TRUE(achievements.Loaded);
    EXPECT_TRUE(achievements.List.empty());
    const int asked = play->Requests();
    achievements.Unlock(AchievementSystem::FIRST_OF_MANY);
    EXPECT_EQ(play->Requests(), asked);
    EXPECT_EQ(achievements.Reports(), 0);
}

TEST_F(PlayGame, OnlyLoadedAchievementsThatAreNotCompletedAreReported) {
    Start("g042");
    // Goes straight to the service, so the achievements object learns of it only from the load
    // that follows.
    play->ReportProgress("done", 100.0, {});  // completed on another run
    achievements.LoadAchievements();
    EXPECT_FALSE(achievements.Loaded) << "the answer comes later";
    engine.StepFrames(3);
    ASSERT_TRUE(achievements.Loaded);
    ASSERT_EQ(achievements.List.size(), 3u);
    EXPECT_EQ(achievements.Index.at("car"), 2);

    const struct {
        const char* id;
        bool reported;
    } cases[] = {
        {"", false},            // empty: ignored
        {"not_loaded", false},  // the service never listed it
        {"done", false},        // completed already
        {"car", true},          // loaded and open
        {"car", false},         // the accepted report marked it completed
    };
    // The rows share one achievements object and run in order: the second "car" row expects no
    // report only because the first one was accepted. Stepping frames within each pass lets that
    // answer arrive before the next row, and comparing with the count before the call isolates
    // each row.
    for (const auto& c : cases) {
        const int before = achievements.Reports();
        achievements.Unlock(c.id);
        engine.StepFrames(3);
        EXPECT_EQ(achievements.Reports() - before, c.reported ? 1 : 0) << c.id;
    }
    EXPECT_TRUE(Completed("car"));

    // Signed out later in the run: nothing more is reported.
    play->SignOut();
    // Counted after SignOut, so only requests made by Unlock could change it. The id used next is
    // loaded and still open, which leaves the missing player as the sole reason for silence.
    const int asked = play->Requests();
    achievements.Unlock(AchievementSystem::FIRST_OF_MANY);
    EXPECT_EQ(play->Requests(), asked);
}

TEST_F(PlayGame, AFailedLoadEndsLoadedAndEmpty) {
    platform::PlayServicesSettings failing;
    failing.AchievementsLoadFails = "NetworkError";
    Start("g042", failing);
    Load();
    EXPECT_TRUE(achievements.Loaded);
    EXPECT_TRUE(achievements.List.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Achievements failed to load: NetworkError"));
    const int asked = play->Requests();
    achievements.Unlock(AchievementSystem::FIRST_OF_MANY);
    EXPECT_EQ(play->Requests(), asked) << "ids not loaded are never reported";
}

TEST_F(PlayGame, AnAnswerOfAnEarlierLoadIsDropped) {
    Start("g042");
    achievements.LoadAchievements();
    achievements.LoadAchievements();  // before the first answer
    // Both requests would have been answered by now; appending both answers would give six entries
    // instead of three.
    engine.StepFrames(3);
    EXPECT_EQ(achievements.List.size(), 3u) << "one list, not two";
}

TEST_F(PlayGame, LeaderboardIdsAndPosts) {
    EXPECT_EQ(Services::LeaderboardIds::GetId(UI::Leaderboard::Track1), "leaderboard_track1");
    EXPECT_EQ(Services::LeaderboardIds::GetId(UI::Leaderboard::Track5), "leaderboard_track5");
    EXPECT_EQ(Services::LeaderboardIds::GetId(UI::Leaderboard::None), "");
    EXPECT_EQ(Services::LeaderboardIds::GetId(static_cast<UI::Leaderboard>(3)), "") << "there is no board 3";

    Start("");
    EXPECT_FALSE(Services::LeaderboardIds::ReportScore(UI::Leaderboard::Track1, 10)) << "signed out: no post";
    Start("g042");
    // The return value tells only whether a post went out; acceptance comes later through the
    // callback. The post for None shows the difference: it returns true, yet its callback receives
    // false.
    std::vector<bool> answers;
    EXPECT_TRUE(Services::LeaderboardIds::ReportScore(UI::Leaderboard::Track1, 300,
                                                      [&](bool ok) { answers.push_back(ok); }));
    // No board: the empty id goes out and is refused.
    EXPECT_TRUE(Services::LeaderboardIds::ReportScore(UI::Leaderboard::None, 300,
                                                      [&](bool ok) { answers.push_back(ok); }));
    engine.StepFrames(3);
    // Answers are expected in the order of the posts, the accepted one first.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(play->BestScore("g042", "leaderboard_track1"), 300);
    // The refusal is logged only where kDevChecks is on, so comparing the two lets the test hold
    // with either setting.
    EXPECT_EQ(log.Contains(engine::LogType::Info, Services::LeaderboardIds::kFailedMessage),
              Orrindale::BaseBehaviour::kDevChecks);
}

// The review prompt against the stand-in's outcomes.
struct ReviewGame : PlayGame {
    // Read through the ticket rule each time it is asked, so a test can change it after Make.
    bool wanted = true;
    InAppReview* review = nullptr;

    void Make(platform::PlayServicesSettings settings = {}) {
        Start("g042", std::move(settings));
        // The game's channel of category unlocks.
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        InAppReview::SetTicketRule([this] { return wanted; });
        review = InAppReview::GetInstance();
    }
    // Runs the routine a step per frame, as the start-up does; the frames it took.
    int RunRoutine() {
        int frames = 0;
        // LoadRoutine returns true while it needs another frame. If it does so twice and then
        // returns false, the result is 2; a routine that ends on its first call gives 0. The limit
        // of 100 turns a routine that never ends into a failed check instead of a hang.
        while (review->LoadRoutine() && frames < 100) {
            engine.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ReviewGame, NoTicketIsPreparedWhenNoneIsWanted) {
    Make();
    wanted = false;
    EXPECT_FALSE(review->LoadRoutine());
    EXPECT_FALSE(review->IsLoadingPopup());
    InAppReview::SetTicketRule({});  // no rule at all: no
    wanted = true;
    // With the rule removed nothing reads wanted any more, so setting it to true must not bring a
    // ticket.
    EXPECT_FALSE(review->ShouldLoadPopup());
}

TEST_F(ReviewGame, ATicketIsPreparedThenLaunchedOnceByACategoryUnlock) {
    Make();
    EXPECT_TRUE(review->ShouldLoadPopup());
    EXPECT_GT(RunRoutine(), 0);
    EXPECT_TRUE(review->IsPopupReady());
    EXPECT_FALSE(review->IsLoadingPopup());
    EXPECT_FALSE(review->ShouldLoadPopup()) << "a ticket is there";
    EXPECT_FALSE(review->LoadRoutine());

    // The menu's category unlock reaches it through the channel.
    ASSERT_TRUE(review->OnBuyCategory);
    review->OnBuyCategory->Dispatch(nullptr);
    EXPECT_TRUE(review->IsOpeningPopup());
    // Has to be an ASSERT, because the next line dereferences the dialog.
    ASSERT_NE(play->Showing(), nullptr);
    EXPECT_EQ(play->Showing()->RootName(), platform::LocalPlayServices::kReviewDialogName);
    review->ShowPopup();    // a second unlock while it shows launches nothing more
    engine.StepFrames(70);  // headless the dialog goes after a second; the answer follows
    EXPECT_FALSE(review->IsOpeningPopup());
    EXPECT_FALSE(review->IsPopupReady());
    EXPECT_EQ(play->ReviewsShown(), 1);
    review->ShowPopup();  // no ticket: nothing
    EXPECT_FALSE(review->IsOpeningPopup());
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(ReviewGame, AFailedRequestStaysUntilTheNextStart) {
    platform::PlayServicesSettings failing;
    failing.ReviewRequestFails = "NetworkError";
    Make(failing);
    RunRoutine();
    // A failed request leaves both the error and the loading state set, with no ticket ready. The
    // loop below relies on that outcome: each further LoadRoutine ends on its first call and sends
    // nothing.
    EXPECT_TRUE(review->HasLoadError());
    EXPECT_TRUE(review->IsLoadingPopup());
    EXPECT_FALSE(review->IsPopupReady());
    const std::string message = "Failed to load an in-app-review: NetworkError";
    EXPECT_EQ(reports.messages, std::vector<std::string>{message});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, message));
    // Every later load screen asks again: no new request, at once.
    const int asked = play->Requests();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(review->LoadRoutine());
    EXPECT_EQ(play->Requests(), asked);
    review->ShowPopup();
    EXPECT_EQ(play->Showing(), nullptr);
}

TEST_F(ReviewGame, AFailedLaunchIsReportedAndDropsTheTicket) {
    platform::PlayServicesSettings failing;
    // Only the launch is made to fail; the request still succeeds, so the routine ends with a
    // ticket ready and the failure appears only once ShowPopup's answer arrives.
    failing.ReviewLaunchFails = "PlayStoreNotFound";
    Make(failing);
    RunRoutine();
    ASSERT_TRUE(review->IsPopupReady());
    review->ShowPopup();
    engine.StepFrames(3);
    EXPECT_FALSE(review->IsOpeningPopup());
    EXPECT_FALSE(review->IsPopupReady());
    EXPECT_EQ(reports.messages,
              std::vector<std::string>{"Failed to open an in-app-review: PlayStoreNotFound"});
    // The next load screen may prepare a new one.
    EXPECT_TRUE(review->ShouldLoadPopup());
}

}  // namespace
