// Achievements and leaderboards from the command line: a signed-in career race leaves its trophy's
// achievement and its score on the play-services stand-in; a race played signed out is awarded
// after a later signed-in start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using Result = testing_support::ProgramResult;

class PlayServicesRunTest : public ::testing::Test {
protected:
    PlayServicesRunTest() {
        // Finishing the track alone scores past its bronze: the autopilot need not drift.
        std::ofstream(Server())
            << R"({"values": {"coins_coef_distance_percents": 200}, "dependencies": "Available",
                                      "settings": "ok", "defaults": "ok", "fetch": "ok"})";
    }
    fs::path Data() const { return dir.Path() / "data"; }
    fs::path Server() const { return dir.Path() / "remote.json"; }
    fs::path Player() const { return Data() / "play-services" / "player-g042"; }

    Result Game(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--headless", "--data-dir", Data().string()};
        all.insert(all.end(), args.begin(), args.end());
        return testing_support::RunProgram(KESTOVA_GAME, all, dir.Path() / "game.out", false);
    }
    nlohmann::json Race(std::vector<std::string> account) {
        std::vector<std::string> args = {
            "--race",          "harbour_avenue",  "--autopilot", "--with-profile",
            "--remote-config", Server().string(), "--json",      "-"};
        // The account arguments are either a signed-in name or the signed-out switch; the rest of
        // the race is the same for both tests.
        args.insert(args.end(), account.begin(), account.end());
        const Result r = Game(args);
        // A fatal assertion cannot be used in a function that returns a value, so a bad exit code
        // is recorded and the function carries on.
        EXPECT_EQ(r.code, 0) << r.output;
        try {
            // The results are the first line of stdout. Without a line break find gives npos, and
            // substr then takes the whole output.
            return nlohmann::json::parse(r.output.substr(0, r.output.find('\n')));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << ": " << r.output;
            return nlohmann::json::object();
        }
    }
    static nlohmann::json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        // A missing file gives null and malformed text gives a discarded value rather than an
        // exception. Neither is an object, so callers need one is_object check for both.
        if (!in) return nlohmann::json();
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::vector<std::string> CompletedAchievements() const {
        std::vector<std::string> done;
        const nlohmann::json stored = ReadJson(Player() / "achievements.json");
        if (!stored.is_object()) return done;
        // The file maps an achievement's id to an object; an entry without a completed field
        // counts as not completed.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (it->value("completed", false)) done.push_back(it.key());
        return done;
    }

    testing_support::TempDir dir;
};

TEST_F(PlayServicesRunTest, ASignedInRaceLeavesItsTrophysAchievementAndItsScoreAsTheBoardsBest) {
    const nlohmann::json race = Race({"--signed-in", "g042"});
    const nlohmann::json& results = race["Results"];
    ASSERT_TRUE(results.is_object()) << race.dump();
    ASSERT_FALSE(results["Trophies"]["Items"].empty()) << "the race earned a trophy";
    EXPECT_EQ(results["Leaderboard"]["Id"], "leaderboard_track1");
    EXPECT_EQ(results["Leaderboard"]["Posted"], true);
    const std::int64_t score = results["Leaderboard"]["Score"].get<std::int64_t>();
    // The posted score must be the race's own LeaderboardScore, and the board file below must hold
    // that same number under the account's name.
    EXPECT_EQ(score, race["LeaderboardScore"].get<std::int64_t>());

    const std::vector<std::string> done = CompletedAchievements();
    EXPECT_NE(std::find(done.begin(), done.end(), "achievement_first_of_many"), done.end());
    const nlohmann::json boards = ReadJson(Data() / "play-services" / "leaderboards.json");
    ASSERT_TRUE(boards.is_object());
    EXPECT_EQ(boards["leaderboard_track1"]["g042"], score);
}

TEST_F(PlayServicesRunTest, ARaceSignedOutIsAwardedAfterASignedInStart) {
    const nlohmann::json race = Race({"--signed-out"});
    ASSERT_FALSE(race["Results"]["Trophies"]["Items"].empty()) << race.dump();
    EXPECT_EQ(race["Results"]["Leaderboard"]["Posted"], false);
    EXPECT_FALSE(fs::exists(Data() / "play-services" / "leaderboards.json"));
    // The list is also empty when the achievements file does not exist, so this holds whether or
    // not the player's folder was made.
    EXPECT_TRUE(CompletedAchievements().empty());

    // A device whose benchmark has run: the start goes straight to the menu.
    nlohmann::json settings = ReadJson(Data() / "settings.json");
    ASSERT_TRUE(settings.is_object());
    // The settings are edited in place and written back whole, so whatever else the first run
    // saved survives into the second start.
    settings["int"]["BenchmarkStarted"] = 1;
    settings["int"]["BenchmarkCompleted"] = 1;
    std::ofstream(Data() / "settings.json") << settings.dump();
    // To the main menu and out of it: the menu's back-award reports what the profile holds.
    const Result start = Game({"--signed-in", "g042", "--startup-report"});
    ASSERT_EQ(start.code, 0) << start.output;
    std::vector<std::string> done = CompletedAchievements();
    // Sorting makes the comparison independent of the stored order. The expected list must
    // therefore stay alphabetical, and an additional achievement would fail the test.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"achievement_first_of_many", "achievement_street_unlocked"}));
}

}  // namespace
