// The headless race from the command line: the refused arguments, and races whose JSON results and
// telemetry are read back. Races run on the short test track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
using Result = testing_support::ProgramResult;
using testing_support::ShellQuote;

// Drives the game as a child process and checks its exit code, its output and the files it writes.
// Game() puts the same data directory into a test's runs, so state saved by one run is there for
// the next unless the test removes it. Tests that parse stdout as JSON leave stderr out of it.
// Timed input, remote values and advert behaviour go into files that are passed by path, and the
// results JSON then tells how the race went.
class RaceRunTest : public ::testing::Test {
protected:
    fs::path Data() const { return dir.Path() / "data"; }

    // The game headless on its own data directory; `withStderr` false keeps stdout alone.
    Result Game(const std::vector<std::string>& args, bool withStderr = true) {
        // The common switches come first and the test's own arguments follow, so a test does not
        // have to name the data directory.
        std::vector<std::string> all = {"--headless", "--data-dir", Data().string()};
        all.insert(all.end(), args.begin(), args.end());
        return testing_support::RunProgram(KESTOVA_GAME, all, dir.Path() / "game.out", withStderr);
    }

    bool HasProfileFiles() const {
        std::error_code ec;
        // With an error code the iterator does not throw when the directory is missing; it equals
        // the end iterator at once and the answer is false. A refused run may never have created
        // the directory.
        for (auto it = fs::recursive_directory_iterator(Data(), ec); it != fs::recursive_directory_iterator();
             ++it)
            if (it->path().filename() == "profile.ktvr") return true;
        return false;
    }

    testing_support::TempDir dir;
};

// Every coin field, and that the terms make up the total as the coin formula adds them.
void ExpectCoinsAddUp(const nlohmann::json& race) {
    // The base is the sum of five parts and is also the leaderboard score. With parts of 50, 30,
    // 10, 20 and 5 the base is 115; car and track multiplier coins of 23 and 12 then bring the
    // total to 150, while the leaderboard score stays 115.
    const int base = race["BestScoreCoins"].get<int>() + race["TotalScoreCoins"].get<int>() +
                     race["CloseOvertakesCoins"].get<int>() + race["DistanceCoins"].get<int>() +
                     race["MaxMultiplierCoins"].get<int>();
    EXPECT_EQ(race["LeaderboardScore"].get<int>(), base);
    EXPECT_EQ(race["TotalCoins"].get<int>(),
              base + race["CarMultiplierCoins"].get<int>() + race["TrackMultiplierCoins"].get<int>());
    // Without this a race whose fields were all zero would add up as well.
    EXPECT_GT(race["TotalCoins"].get<int>(), 0);
}

}  // namespace

TEST_F(RaceRunTest, RefusedArgumentsSayWhyAndWriteNothing) {
    // The folder named missing is never created, so opening the results file in it has to fail
    // with the system's message for a path that does not exist.
    const std::string missing = (dir.Path() / "missing" / "a.json").string();
    // This path could be written, as its folder exists. Its absence at the end shows that the
    // refusal came before the results file was made.
    const std::string results = (dir.Path() / "results.json").string();
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<Case> cases{
        {{"--race", "nowhere"}, "unknown track 'nowhere' (see --list)"},
        {{"--race", "99"}, "unknown track '99' (see --list)"},
        {{"--race", "crag_pass", "--scene", "crag_pass"}, "--race and --scene exclude each other"},
        {{"--race", "crag_pass", "--traffic", "heavy"},
         "--traffic needs none, low, medium or high, not 'heavy'"},
        {{"--race", "crag_pass", "--mode", "drag"},
         "--mode needs standard, training, longdrift, goldengates or silvergates, not 'drag'"},
        {{"--race", "crag_pass", "--revive", "pray"},
         "--revive needs expire, decline, gold or advert, not 'pray'"},
        {{"--traffic", "low"}, "--traffic needs --race"},
        {{"--scene", "crag_pass", "--mode", "training"}, "--mode needs --race"},
        {{"--revive", "gold"}, "--revive needs --race"},
        {{"--with-profile", "--traffic", "low"}, "--with-profile needs --race"},
        {{"--race", "crag_pass", "--json", missing},
         "cannot write results '" + missing + "': No such file or directory"},
        {{"--scene", "ProvingGround", "--json", results}, "scene 'ProvingGround' has no race for --json"},
        {{"--car", "rook"}, "--car needs --scene, --race or --demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = Game(c.args);
        // A refusal exits with 2, which tells it from a normal end, where the code is 0.
        EXPECT_EQ(r.code, 2);
        std::string expected = "kestova: ";
        expected.append(c.line);
        expected.push_back('\n');
        // The whole output is compared, stderr included, so one additional line of logging before
        // the refusal would fail the case.
        EXPECT_EQ(r.output, expected);
    }
    EXPECT_FALSE(fs::exists(results));
    EXPECT_FALSE(HasProfileFiles());
}

TEST_F(RaceRunTest, ASeedRacedTwiceGivesTheSameBytes) {
    const fs::path a = dir.Path() / "a.json", b = dir.Path() / "b.json";
    const fs::path ta = dir.Path() / "a.csv", tb = dir.Path() / "b.csv";
    // The seed, car, traffic and driver are fixed here. The two runs differ in their output paths
    // alone, so a difference in the bytes comes from the game.
    const std::vector<std::string> race = {"--race", "test_track", "--car", "rook",       "--traffic",
                                           "high",   "--seed",     "7",     "--autopilot"};
    auto args = [&](const fs::path& json, const fs::path& csv) {
        std::vector<std::string> all = race;
        all.insert(all.end(), {"--json", json.string(), "--telemetry", csv.string()});
        return all;
    };
    ASSERT_EQ(Game(args(a, ta)).code, 0);
    ASSERT_EQ(Game(args(b, tb)).code, 0);
    const std::string text = ReadText(a);
    // Comparing the raw text rather than parsed values also catches a change in key order or
    // number formatting between the runs.
    EXPECT_EQ(text, ReadText(b));
    EXPECT_EQ(ReadText(ta), ReadText(tb));
    EXPECT_FALSE(HasProfileFiles()) << "a race without --with-profile keeps its profile in memory";

    // One line break means the results are one JSON object on one line, the form that a reader of
    // several races splits on.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const nlohmann::json result = nlohmann::json::parse(text);
    // These are the keys that readers of the results rely on. Presence alone is tested here, so a
    // key whose value is null still passes.
    for (const char* key : {"Track",
                            "Car",
                            "GameMode",
                            "TrackMode",
                            "MaxTrafficCars",
                            "Seed",
                            "EndReason",
                            "CrashSource",
                            "Revive",
                            "RaceTime",
                            "RaceProgressPercents",
                            "TotalScore",
                            "BestScore",
                            "CloseOvertakes",
                            "Collisions",
                            "MaxMultiplier",
                            "CarMultiplier",
                            "TrackMultiplier",
                            "BestScoreCoins",
                            "TotalScoreCoins",
                            "CloseOvertakesCoins",
                            "DistanceCoins",
                            "MaxMultiplierCoins",
                            "CarMultiplierCoins",
                            "TrackMultiplierCoins",
                            "TotalCoins",
                            "BonusCoins",
                            "LeaderboardScore",
                            "CurrentDurability",
                            "MaxDurability",
                            "TrafficSpawned",
                            "TrafficAliveMax",
                            "PoolInstances",
                            "Analytics"})
        EXPECT_TRUE(result.contains(key)) << key;
    EXPECT_EQ(result["Track"]["Scene"], "test_track");
    EXPECT_EQ(result["Car"]["Caption"], "Rook V8");
    // The spelling is the one the game writes, so it must be matched as it stands.
    EXPECT_EQ(result["GameMode"], "Carrer");
    EXPECT_EQ(result["MaxTrafficCars"], "High");
    EXPECT_EQ(result["Seed"], 7);
    EXPECT_EQ(result["EndReason"], "Finish");
    EXPECT_EQ(result["RaceProgressPercents"], 100);
    // Null stands for a race in which no revive choice was made.
    EXPECT_EQ(result["Revive"]["Choice"], nullptr);
    ExpectCoinsAddUp(result);
    ASSERT_FALSE(result["Analytics"].empty());
    EXPECT_EQ(result["Analytics"][0]["Name"], "LevelStart");
    // The analytics call the traffic setting Difficulty, so this matches MaxTrafficCars above.
    EXPECT_EQ(result["Analytics"][0]["Parameters"]["Difficulty"], "High");

    // The telemetry's race columns end with the race running or ended and the scores the results give.
    std::istringstream rows(ReadText(ta));
    std::string header, row, last;
    std::getline(rows, header);
    while (std::getline(rows, row)) last = row;
    // The commas at both ends make this a test of whole column names, next to each other and in
    // this order.
    EXPECT_NE(header.find(",race_state,in_drift,drift_timer,"), std::string::npos) << header;
    EXPECT_TRUE(header.ends_with(",stat_speed,stat_angle,making_progress")) << header;
    std::vector<std::string> columns, values;
    std::istringstream h(header), v(last);
    // Splitting this way drops an empty field at the very end of a line: a,b, gives two values,
    // not three. The size check below would then fail against a header of three names.
    for (std::string c; std::getline(h, c, ',');) columns.push_back(c);
    for (std::string c; std::getline(v, c, ',');) values.push_back(c);
    ASSERT_EQ(columns.size(), values.size());
    auto column = [&](const std::string& name) {
        // The position of a name in the header is the position of its value in the last row, which
        // is why the two lists had to be of equal length.
        return values[static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) -
                                               columns.begin())];
    };
    EXPECT_TRUE(column("race_state") == "1" || column("race_state") == "3") << last;
    // The comparison is exact, so the telemetry has to print the score with enough digits to give
    // back the same float.
    EXPECT_EQ(std::stof(column("total_score")), result["TotalScore"].get<float>());
    EXPECT_EQ(std::stoi(column("collisions")), result["Collisions"].get<int>());
}

TEST_F(RaceRunTest, ARaceCutShortByTheLimitEndsOutOfTimeWithTheResultsAloneOnStdout) {
    // Six seconds are too few to finish the track, so the limit ends the race. Stderr is left out
    // because stdout must hold the results and nothing else.
    const Result r =
        Game({"--race", "test_track", "--seed", "3", "--autopilot", "--seconds", "6", "--json", "-"}, false);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output);
    EXPECT_EQ(result["EndReason"], "TimeLimit");
    EXPECT_LT(result["RaceProgressPercents"].get<int>(), 100);
    EXPECT_EQ(result["Seed"], 3);
    // A race stopped by the limit still has its coins worked out, unlike one that is quit.
    ExpectCoinsAddUp(result);
}

TEST_F(RaceRunTest, TheTracksOwnDensityAndAnEventModeAsTheMenusWriteThem) {
    // The track is named by its id here, and neither a car nor a traffic density is given, so the
    // defaults show in the results.
    const Result r =
        Game({"--race", "4", "--mode", "goldengates", "--seed", "1", "--seconds", "4", "--json", "-"}, false);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output);
    EXPECT_EQ(result["Track"]["Id"], 4);
    EXPECT_EQ(result["Track"]["Scene"], "test_track");
    EXPECT_EQ(result["TrackMode"], "GoldenGates");
    EXPECT_EQ(result["GameMode"], "Event");
    EXPECT_EQ(result["MaxTrafficCars"], "Low") << "the track's own traffic without --traffic";
    EXPECT_EQ(result["Car"]["Id"], 1) << "the catalogue's first car without --car";
}

TEST_F(RaceRunTest, AQuitMidRaceWritesTheRaceWithoutCoinsAndASceneOpenedDirectlyReportsToo) {
    const fs::path quit = dir.Path() / "quit.input";
    // The script quits four seconds in, while the autopilot is still on its way.
    std::ofstream(quit) << "4 quit\n";
    Result r =
        Game({"--race", "test_track", "--autopilot", "--input-script", quit.string(), "--json", "-"}, false);
    ASSERT_EQ(r.code, 0) << r.output;
    nlohmann::json result = nlohmann::json::parse(r.output);
    EXPECT_EQ(result["EndReason"], "Quit");
    // The coin fields are present but null after a quit. A reader that takes them as numbers has
    // to check the end reason or the null first.
    EXPECT_EQ(result["TotalCoins"], nullptr);
    EXPECT_EQ(result["LeaderboardScore"], nullptr);

    r = Game({"--scene", "test_track", "--autopilot", "--seconds", "5", "--json", "-"}, false);
    ASSERT_EQ(r.code, 0) << r.output;
    result = nlohmann::json::parse(r.output);
    EXPECT_EQ(result["GameMode"], "None");
    // The values are strings even where a number is shown, so a reader must not expect an integer
    // here.
    EXPECT_EQ(result["TrackMode"], "0") << "a scene opened directly has no mode: its number";
    EXPECT_EQ(result["MaxTrafficCars"], "10");
    EXPECT_EQ(result["EndReason"], "TimeLimit");
    EXPECT_EQ(result["Revive"]["Offered"], false);
}

// The player's own profile, 10 gold bars in it: a training race driven off the road is offered a
// revive (the remote minimum distance of event and training races set to 0), pays with gold, and
// the saved profile holds 10 minus the price.
TEST_F(RaceRunTest, AGoldReviveWithThePlayersProfilePaysThePrice) {
    // This short run serves to create a profile file in the data directory, which the tool can
    // then edit.
    ASSERT_EQ(Game({"--race", "test_track", "--with-profile", "--seconds", "1"}).code, 0);
    fs::path profile;
    for (const auto& entry : fs::recursive_directory_iterator(Data()))
        if (entry.path().filename() == "profile.ktvr") profile = entry.path();
    ASSERT_FALSE(profile.empty());
    const fs::path dumped = dir.Path() / "profile.json";
    auto tool = [&](const std::string& args) {
        // The arguments reach the shell as they are, which lets the callers use a redirection;
        // paths therefore have to be quoted by the caller. A result of 0 means the tool succeeded.
        return std::system((ShellQuote(KESTOVA_PROFILE_TOOL) + " " + args).c_str());
    };
    ASSERT_EQ(tool("dump " + ShellQuote(profile.string()) + " > " + ShellQuote(dumped.string())), 0);
    nlohmann::json data = nlohmann::json::parse(ReadText(dumped));
    data["GoldBars"] = 10;
    std::ofstream(dumped) << data.dump();
    // The edited profile is encoded over the saved one, under the same name, so the next run with
    // the profile loads the 10 gold bars.
    ASSERT_EQ(tool("encode " + ShellQuote(dumped.string()) + " " + ShellQuote(profile.string())), 0);

    const fs::path server = dir.Path() / "remote.json", script = dir.Path() / "off.input";
    std::ofstream(server) << R"({"values": {"revive_min_distance_event": 0}, "dependencies": "Available",
                               "settings": "ok", "defaults": "ok", "fetch": "ok"})";
    // Full throttle from the start gives the car speed. At 7 seconds it steers left for one second
    // and then runs straight on, off the road.
    std::ofstream(script) << "0 throttle 1\n7 steer -1\n8 steer 0\n";  // off to the left, into the sand
    // The first run used the same data directory without these remote values. Removing its cached
    // configuration keeps old values from standing in for the new ones; it is no error if the file
    // is not there.
    fs::remove(Data() / "remote-config-cache.json");
    // The race needs training mode for the event minimum distance to apply, and the profile switch
    // for the gold to come from the saved file.
    const Result r = Game({"--race", "dune_highway", "--car", "rook", "--mode", "training", "--seed", "7",
                           "--revive", "gold", "--with-profile", "--remote-config", server.string(),
                           "--input-script", script.string(), "--seconds", "40", "--json", "-"},
                          false);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json result = nlohmann::json::parse(r.output);
    EXPECT_EQ(result["Revive"]["Offered"], true);
    EXPECT_EQ(result["Revive"]["Choice"], "Gold");
    // The cause is checked too, so that a crash into traffic on the way would not pass for driving
    // off the road.
    EXPECT_EQ(result["CrashSource"], "OutOfBounds");
    std::vector<std::string> names;
    for (const auto& d : result["Analytics"]) names.push_back(d["Name"]);
    EXPECT_NE(std::find(names.begin(), names.end(), "LevelBuyRevive"), names.end());

    ASSERT_EQ(tool("dump " + ShellQuote(profile.string()) + " > " + ShellQuote(dumped.string())), 0);
    // The profile is read back from disk, so this proves that the payment was saved: 10 bars less
    // 3 leaves 7.
    EXPECT_EQ(nlohmann::json::parse(ReadText(dumped))["GoldBars"], 10 - 3) << "the price in Configs/Revive";
}

// The revive offer's advert button plays the race's rewarded video (the track scene keeps one
// loaded): watched to the end, the car is revived and the race goes on. Without a HUD the offer is
// chosen before its first frame, and its screen is still reported first.
TEST_F(RaceRunTest, AnAdvertReviveWatchesTheRacesRewardedVideo) {
    const fs::path server = dir.Path() / "remote.json", script = dir.Path() / "off.input",
                   adverts = dir.Path() / "adverts.json";
    std::ofstream(server) << R"({"values": {"revive_min_distance_event": 0}, "dependencies": "Available",
                               "settings": "ok", "defaults": "ok", "fetch": "ok"})";
    std::ofstream(script) << "0 throttle 1\n7 steer -1\n8 steer 0\n";  // off to the left, into the sand
    // The video takes half a second to load, long before the car leaves the road at about 7
    // seconds, so one is ready when the revive is offered.
    std::ofstream(adverts) << R"({"rewarded": {"loadSeconds": 0.5, "videoSeconds": 2}, "viewer": "watch"})";
    for (const bool hud : {true, false}) {
        SCOPED_TRACE(hud ? "with the HUD" : "without the HUD");
        std::vector<std::string> args = {"--race",          "dune_highway",
                                         "--car",           "rook",
                                         "--mode",          "training",
                                         "--seed",          "7",
                                         "--revive",        "advert",
                                         "--adverts",       adverts.string(),
                                         "--remote-config", server.string(),
                                         "--input-script",  script.string(),
                                         "--seconds",       "30",
                                         "--json",          "-"};
        // The two passes differ in this one switch, and the expectations below are the same for
        // both.
        if (!hud) args.push_back("--no-hud");
        const Result r = Game(args, false);
        ASSERT_EQ(r.code, 0) << r.output;
        const nlohmann::json result = nlohmann::json::parse(r.output);
        EXPECT_EQ(result["Revive"]["Offered"], true);
        EXPECT_EQ(result["Revive"]["Choice"], "Advert");
        // Without the revive the race would have ended with the crash. Reaching the 30 second
        // limit shows that it went on.
        EXPECT_EQ(result["EndReason"], "TimeLimit") << "revived, it raced on";
        std::vector<std::string> screens, names;
        for (const auto& d : result["Analytics"]) {
            names.push_back(d["Name"]);
            if (d["Name"] == "ActiveScreen") screens.push_back(d["Parameters"]["ScreenName"]);
        }
        EXPECT_NE(std::find(names.begin(), names.end(), "RewardedVideo"), names.end());
        // The whole list is compared, so the order and the number of screens count: the popup
        // first, then the track's screen once the race resumes.
        EXPECT_EQ(screens, (std::vector<std::string>{"RevivePopup", "dune_highway"}));
    }
}

// Leaving a race from its pause menu goes through the advert manager's interstitial: with one ready
// (the remote interval cut to 1 s) it covers the screen while the race is still loaded, and the main
// menu runs on at time scale 1 once it closes (the advert's pause of the application does not
// reopen the pause window on the way out); with none the menu follows at once.
TEST_F(RaceRunTest, ThePauseMenusExitShowsTheInterstitialFirst) {
    // The first case has an advert that loads in half a second and closes after two; the second
    // never gets one, as its fill rate is 0.
    struct Case {
        const char* adverts;
        bool shown;
    } cases[] = {
        {R"({"interstitial": {"loadSeconds": 0.5, "closeAfterSeconds": 2}})", true},
        {R"({"interstitial": {"fillRate": 0}})", false},
    };
    const fs::path remote = dir.Path() / "rc.json";
    std::ofstream(remote) << R"({"values": {"ads_interstitial_timeout": 1}})";
    const fs::path during = dir.Path() / "during.json", after = dir.Path() / "after.json";
    const fs::path script = dir.Path() / "exit.input";
    // The pause menu opens at 5 s and Exit is pressed at 5.5 s. A two second advert is then still
    // up at 6 s, when the first widget tree is written, and closes at about 7.5 s, well before the
    // second tree at 11 s.
    std::ofstream(script) << "5 key Escape\n5.5 press Exit\n6 uitree " << during.string() << "\n11 uitree "
                          << after.string() << "\n";
    auto activeRoots = [](const nlohmann::json& tree) {
        std::vector<std::string> roots;
        for (const auto& w : tree["widgets"]) {
            const std::string path = w["path"];
            // A path without a slash is a root widget. Inactive roots are left out, since a hidden
            // screen can still be in the tree.
            if (w["active"] == true && path.find('/') == std::string::npos) roots.push_back(path);
        }
        return roots;
    };
    auto has = [](const std::vector<std::string>& v, const char* name) {
        return std::find(v.begin(), v.end(), name) != v.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adverts);
        // Both cases use the same data directory, so it is emptied to keep the first case's saved
        // state out of the second. On the first pass there is nothing to remove, which is no
        // error.
        fs::remove_all(Data());
        const fs::path adverts = dir.Path() / "adverts.json";
        std::ofstream(adverts) << c.adverts;
        Result r =
            Game({"--race", "test_track", "--car", "kite", "--adverts", adverts.string(), "--remote-config",
                  remote.string(), "--input-script", script.string(), "--seconds", "12"});
        ASSERT_EQ(r.code, 0) << r.output;
        const nlohmann::json a = nlohmann::json::parse(ReadText(during));
        const nlohmann::json b = nlohmann::json::parse(ReadText(after));
        EXPECT_EQ(has(activeRoots(a), "AdvertOverlay"), c.shown);
        // With an advert the race HUD must still be there at 6 s. Without one the race has already
        // given way to the menu, so both checks expect the same flag.
        EXPECT_EQ(has(activeRoots(a), "Race HUD"), c.shown) << "the race waits for the advert";
        EXPECT_FALSE(has(activeRoots(b), "Race HUD"));
        EXPECT_TRUE(has(activeRoots(b), "Canvas")) << "the main menu";
        // The pause menu and the advert both stop the game for a time; a scale left below 1 would
        // show here as a menu that runs slowly or not at all.
        EXPECT_FLOAT_EQ(b["timeScale"].get<float>(), 1.0f);
        EXPECT_NE(r.output.find("Ran scene MainMenu"), std::string::npos) << r.output;
    }
}
