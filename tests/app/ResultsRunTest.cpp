// The results screen from the command line: races on the player's profile whose "Results" are read
// back with the saved profile, and a game killed on the results screen. The races run on the short
// test track, whose trophies are brought within the autopilot's reach in a copy of the assets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;
using testing_support::ShellQuote;

// Races on a saved profile and compares three accounts of the coins: the race's own totals, its
// Results block and the profile file on disk. SetUp() lowers two trophy scores in a copy of the
// assets and remembers their rewards, and Environment() points the runs at that copy. Race()
// builds the command that both ways of starting the game share: RaceLine() waits for the end and
// parses the results, while the last test forks the game itself so that it can kill it.
// SavedCoins() reads the disk at any moment, even while a game is running.
class ResultsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(KESTOVA_ASSETS_DIR, Assets(), fs::copy_options::recursive);
        const fs::path track = Assets() / "TrackData" / "test_track.json";
        nlohmann::json data = nlohmann::json::parse(ReadText(track));
        data["BronzeTrophyScore"] = 1;
        data["SilverTrophyScore"] = 2;
        data["GoldTrophyScore"] = 4000000000u;  // out of reach
        std::ofstream(track) << data.dump(2);
        // The rewards are read from the track's file instead of being written into the test, so a
        // change to the amounts does not break it.
        bronze = data["BronzeTrophyReward"].get<std::uint64_t>();
        silver = data["SilverTrophyReward"].get<std::uint64_t>();
    }

    fs::path Assets() const { return dir.Path() / "assets"; }
    std::string Environment() const { return "KESTOVA_ASSETS=" + ShellQuote(Assets().string()) + " "; }

    std::vector<std::string> Race(const fs::path& data) const {
        // The program comes first because the forked start uses this list as its argv.
        return {KESTOVA_GAME, "--headless",  "--data-dir", data.string(), "--race",
                "test_track", "--autopilot", "--seed",     "3",           "--with-profile"};
    }

    // One race's JSON line, run to its end.
    nlohmann::json RaceLine(const fs::path& data, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = Race(data);
        // RunProgram takes the program separately, so the first element has to go, or the game
        // would see its own path as an argument.
        args.erase(args.begin());
        args.insert(args.end(), {"--json", "-"});
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r =
            testing_support::RunProgram(KESTOVA_GAME, args, dir.Path() / "game.out", false, Environment());
        EXPECT_EQ(r.code, 0) << r.output;
        return nlohmann::json::parse(r.output);
    }

    // The coins of the profile saved in `data`, read with the profile tool; -1 without one.
    long long SavedCoins(const fs::path& data) {
        fs::path profile;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(data, ec); it != fs::recursive_directory_iterator();
             ++it)
            if (it->path().filename() == "profile.ktvr") profile = it->path();
        // No profile file yet is a normal answer while a game is still starting, so it gives -1
        // and no failure.
        if (profile.empty()) return -1;
        const fs::path dumped = dir.Path() / "dump.json";
        const std::string command = ShellQuote(KESTOVA_PROFILE_TOOL) + " dump " +
                                    ShellQuote(profile.string()) + " > " + ShellQuote(dumped.string()) +
                                    " 2>/dev/null";
        // The tool can meet a file that it cannot read. That too gives -1, its message is
        // discarded by the redirection, and a caller that polls can try again.
        if (std::system(command.c_str()) != 0) return -1;
        // Parsing without exceptions turns bad text into a value that is not an object, which the
        // next line maps to -1.
        const nlohmann::json json = nlohmann::json::parse(ReadText(dumped), nullptr, false);
        return json.is_object() && json.contains("Coins") ? json["Coins"].get<long long>() : -1;
    }

    static void ExpectCoinsAddUp(const nlohmann::json& results, const nlohmann::json& race) {
        const nlohmann::json& c = results["Coins"];
        // A negative race total pays nothing: -20 counts as 0 here and takes no coins from the
        // player.
        EXPECT_EQ(c["Race"].get<long long>(), std::max(0, race["TotalCoins"].get<int>()));
        EXPECT_EQ(c["After"].get<long long>(), c["Before"].get<long long>() + c["Trophies"].get<long long>() +
                                                   c["Race"].get<long long>() + c["Bonus"].get<long long>());
        EXPECT_EQ(c["Trophies"].get<long long>(), results["Trophies"]["TotalReward"].get<long long>());
    }

    testing_support::TempDir dir;
    std::uint64_t bronze = 0, silver = 0;
};

TEST_F(ResultsRunTest, TwoRacesOnOneProfilePayEachTrophyOnceAndTheCoinsAreSaved) {
    const fs::path data = dir.Path() / "data";
    const nlohmann::json first = RaceLine(data);
    ASSERT_TRUE(first.contains("Results")) << first.dump();
    const nlohmann::json& one = first["Results"];
    EXPECT_EQ(one["GameMode"], "Carrer");
    EXPECT_EQ(one["State"], "Done") << "written once the table's coins landed";
    // The scores of 1 and 2 set for bronze and silver are passed together, and gold stays out of
    // reach, so two trophies come from one race.
    ASSERT_EQ(one["Trophies"]["Items"].size(), 2u);
    EXPECT_EQ(one["Trophies"]["Items"][0]["Type"], "Bronze");
    EXPECT_EQ(one["Trophies"]["Items"][1]["Type"], "Silver");
    EXPECT_EQ(one["Trophies"]["TotalReward"].get<std::uint64_t>(), bronze + silver);
    ExpectCoinsAddUp(one, first);
    EXPECT_EQ(one["Records"]["Coins"], first["LeaderboardScore"]);
    EXPECT_EQ(one["Leaderboard"]["Posted"], false) << "signed out";
    int trophies = 0, endStats = 0;
    for (const auto& d : first["Analytics"]) {
        // A comparison adds 1 when it holds and 0 otherwise, which counts the events by name.
        trophies += d["Name"] == "Trophy";
        endStats += d["Name"] == "LevelEndStats";
    }
    EXPECT_EQ(trophies, 2);
    EXPECT_EQ(endStats, 2) << "the game's layer and the engine's";

    // The same data directory makes this a second race on the first one's profile; the seed and
    // the arguments are unchanged.
    const nlohmann::json second = RaceLine(data);
    const nlohmann::json& two = second["Results"];
    EXPECT_TRUE(two["Trophies"]["Items"].empty()) << "no trophy is paid twice";
    EXPECT_EQ(two["Coins"]["Before"], one["Coins"]["After"]);
    ExpectCoinsAddUp(two, second);
    EXPECT_EQ(SavedCoins(data), two["Coins"]["After"].get<long long>());
}

// The bonus is a rewarded video: with none to be had (the advertising stand-in fills no load) the
// results go without it; with one (the race's preloader keeps one loaded) --bonus claim watches it
// and the bonus is paid.
TEST_F(ResultsRunTest, TheBonusIsClaimedOnlyWithARewardedAdvertToWatch) {
    const fs::path none = dir.Path() / "no-adverts.json", quick = dir.Path() / "quick-adverts.json";
    std::ofstream(none) << R"({"rewarded": {"fillRate": 0}})";
    std::ofstream(quick) << R"({"rewarded": {"loadSeconds": 0.5, "videoSeconds": 2}, "viewer": "watch"})";
    struct Case {
        const char* what;
        fs::path adverts;
        bool claimed;
    } cases[] = {{"no advert to be had", none, false}, {"an advert loaded", quick, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stem of the advert file names the data directory, so the cases run on separate fresh
        // profiles and the first cannot affect the second.
        const nlohmann::json line =
            RaceLine(dir.Path() / c.adverts.stem(), {"--bonus", "claim", "--adverts", c.adverts.string()});
        const nlohmann::json& results = line["Results"];
        EXPECT_EQ(results["BonusCoinsClaimed"], c.claimed);
        if (c.claimed)
            EXPECT_GT(results["Coins"]["Bonus"].get<long long>(), 0);
        else
            EXPECT_EQ(results["Coins"]["Bonus"], 0);
        ExpectCoinsAddUp(results, line);
    }
}

TEST_F(ResultsRunTest, AGameKilledOnTheResultsScreenKeepsTheRacesCoins) {
    // A complete run of the same race on a fresh profile of its own gives the balance to wait for.
    // This relies on the seed giving the same race both times.
    const long long expected =
        RaceLine(dir.Path() / "reference")["Results"]["Coins"]["After"].get<long long>();
    ASSERT_GT(expected, 0);

    // The same race, the game kept running long after its results; killed once they are saved.
    const fs::path data = dir.Path() / "killed";
    std::vector<std::string> args = Race(data);
    args.insert(args.end(), {"--seconds", "1200"});
    // The test forks by itself because it needs the game's own process id to kill it.
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // Environment() is text for a shell, and no shell is involved here, so the variable is set
        // directly in the child.
        setenv("KESTOVA_ASSETS", Assets().c_str(), 1);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        // These pointers lead into the strings of args, which must not change before execv.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit leaves without running the exit handlers and buffers
        // that the child inherited from the test program.
        _exit(127);
    }
    long long saved = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Polling stops as soon as the saved coins match. After 120 seconds it gives up with the last
    // value read, which the comparison after the kill then reports.
    while (std::chrono::steady_clock::now() < deadline) {
        saved = SavedCoins(data);
        if (saved == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The kill comes before the check of the coins, so a mismatch does not leave the game running
    // after the test.
    ASSERT_EQ(kill(game, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    // A game that had ended by itself would report an exit status and no signal, and the test
    // would then say nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game was still running when killed";
    EXPECT_EQ(saved, expected);

    // The next start plays from the saved profile.
    const fs::path dumped = dir.Path() / "after.json";
    const auto r = testing_support::RunProgram(
        KESTOVA_GAME,
        {"--headless", "--data-dir", data.string(), "--seconds", "0.5", "--dump-profile", dumped.string()},
        dir.Path() / "start.out", true, Environment());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(nlohmann::json::parse(ReadText(dumped))["Coins"].get<long long>(), expected);
}

}  // namespace
