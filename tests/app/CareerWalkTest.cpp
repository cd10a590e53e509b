// The career's first steps from a fresh start, as scripts/career.input walks them: menus, two races
// through the menus, a trophy, the next track's unlock claimed on its card, and what the run leaves
// in the profile, its dump and the analytics. The copy of the assets puts bronze on both tracks in
// reach of any finished race, so the walk does not hang on how well the autopilot drifts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;
using testing_support::ShellQuote;

// Runs the game once as a separate process and judges it by the files it leaves. The track data is
// patched in a temporary copy of the assets first, and KESTOVA_ASSETS points the run at that copy.
// The results file yields one JSON object for a race, and the second race is checked against the
// first. The last race's figures then serve as the yardstick for two views of the profile: the one
// dumped at exit and the one the profile tool reads from the saved file.
void Reachable(const fs::path& track) {
    nlohmann::json data = nlohmann::json::parse(ReadText(track));
    data["BronzeTrophyScore"] = 1;
    // 4000000000 still fits an unsigned 32-bit value (the largest is 4294967295) but not a signed
    // one, hence the u suffix.
    data["SilverTrophyScore"] = 4000000000u;  // out of reach
    data["GoldTrophyScore"] = 4000000000u;
    // Opening the file truncates it, so the parse above has to come first. The temporary stream
    // closes at the end of this statement, which puts the text on disk before the game starts.
    std::ofstream(track) << data.dump(2);
}

bool HasTrophy(const nlohmann::json& profile, int track) {
    const std::string dumped = profile["Trophies"].dump();
    return dumped.find(std::to_string(track)) != std::string::npos &&
           dumped.find("true") != std::string::npos;
}

bool HasRecords(const nlohmann::json& profile, int track) {
    // The profile is const here, so Records must be present: a const lookup cannot add a missing
    // key. An empty list gives false.
    for (const auto& r : profile["Records"])
        if (r["TrackId"] == track) return true;
    return false;
}

TEST(CareerWalkTest, TheWalkRacesTwoTracksAndKeepsWhatItWon) {
    testing_support::TempDir dir;
    const fs::path assets = dir.Path() / "assets", data = dir.Path() / "data";
    fs::copy(KESTOVA_ASSETS_DIR, assets, fs::copy_options::recursive);
    Reachable(assets / "TrackData" / "harbour_avenue.json");
    Reachable(assets / "TrackData" / "harbour_avenue_reverse.json");
    const fs::path results = dir.Path() / "r.jsonl", dump = dir.Path() / "p.json";
    const auto run = testing_support::RunProgram(
        KESTOVA_GAME,
        {"--headless", "--now", "1767225600", "--autopilot", "--input-script", KESTOVA_WALK_SCRIPT, "--json",
         results.string(), "--dump-profile", dump.string(), "--data-dir", data.string()},
        dir.Path() / "game.out", true, "KESTOVA_ASSETS=" + ShellQuote(assets.string()) + " ");
    ASSERT_EQ(run.code, 0) << run.output;

    std::vector<nlohmann::json> races;
    std::istringstream lines(ReadText(results));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) races.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(races.size(), 2u) << ReadText(results);
    EXPECT_EQ(races[0]["Track"]["Scene"], "harbour_avenue");
    EXPECT_EQ(races[1]["Track"]["Scene"], "harbour_avenue_reverse");
    for (const auto& race : races) {
        ASSERT_TRUE(race.contains("Results")) << race.dump();
        // The balance must be explained by its parts: 100 before, 500 for trophies, 40 for the
        // race and no bonus would have to give 640 after.
        const auto& coins = race["Results"]["Coins"];
        EXPECT_EQ(coins["After"].get<long long>(),
                  coins["Before"].get<long long>() + coins["Trophies"].get<long long>() +
                      coins["Race"].get<long long>() + coins["Bonus"].get<long long>());
        EXPECT_EQ(race["Results"]["Trophies"]["Items"].size(), 1u) << "a bronze";
    }
    // Claiming the unlock between the races must leave the coins alone, or the second race would
    // not start from the first one's balance.
    EXPECT_EQ(races[1]["Results"]["Coins"]["Before"], races[0]["Results"]["Coins"]["After"]);
    const int second = races[1]["Track"]["Id"];
    EXPECT_EQ(races[0]["Results"]["PendingUnlock"]["Id"], second)
        << "the bronze made the second track eligible";

    // The profile at exit and the saved file say the same.
    const nlohmann::json atExit = nlohmann::json::parse(ReadText(dump));
    fs::path saved;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.path().filename() == "profile.ktvr") saved = entry.path();
    ASSERT_FALSE(saved.empty());
    // The last argument keeps stderr out of the output, which is parsed as JSON below.
    const auto dumped = testing_support::RunProgram(KESTOVA_PROFILE_TOOL, {"dump", saved.string()},
                                                    dir.Path() / "dump.out", false);
    ASSERT_EQ(dumped.code, 0) << dumped.output;
    const nlohmann::json file = nlohmann::json::parse(dumped.output);
    for (const nlohmann::json* profile : {&atExit, &file}) {
        EXPECT_EQ((*profile)["Coins"], races[1]["Results"]["Coins"]["After"]);
        EXPECT_EQ((*profile)["LastCarId"], races[1]["Car"]["Id"]);
        for (int track : {races[0]["Track"]["Id"].get<int>(), second}) {
            EXPECT_TRUE(HasTrophy(*profile, track)) << track;
            EXPECT_TRUE(HasRecords(*profile, track)) << track;
        }
        EXPECT_NE((*profile)["UnlockedTracks"].dump().find('2'), std::string::npos)
            << (*profile)["UnlockedTracks"];
        EXPECT_TRUE((*profile)["PendingUnlocks"].empty()) << "the card took it";
    }

    const std::string analytics = ReadText(data / "analytics.jsonl");
    // The quotes belong to the searched text, so a longer name that merely contains Trophy does
    // not count as a match.
    for (const char* event : {"\"LevelEndStats\"", "\"Trophy\"", "\"UnlockTrack\""})
        EXPECT_NE(analytics.find(event), std::string::npos) << event;
}

}  // namespace
