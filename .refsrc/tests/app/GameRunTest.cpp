// The kestova executable run as a player runs it, headless, on a data directory of its own: what
// it leaves there is read back with kestova-profile and from the service files.
#include <gtest/gtest.h>

#include <algorithm>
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
using testing_support::RunProgram;
using Result = testing_support::ProgramResult;

class GameRunTest : public ::testing::Test {
protected:
    fs::path Data() const { return dir.Path() / "data"; }
    fs::path Cloud() const { return Data() / "play-services" / "player-g042" / "profile_0.ktvr"; }

    // A run of a scene opened directly (the development TestScene unless the arguments name one,
    // or ask for the plain start with --startup-report): the profile and services as a plain start
    // has them, without the benchmark and the menus.
    Result Game(std::vector<std::string> args) {
        // --verbose: the tests read the whole log from the run's output.
        std::vector<std::string> all = {"--headless",    "--verbose", "--data-dir",
                                        Data().string(), "--seed",    "7"};
        const bool plainStart = std::find(args.begin(), args.end(), "--startup-report") != args.end();
        const bool named = std::find(args.begin(), args.end(), "--scene") != args.end() ||
                           std::find(args.begin(), args.end(), "--demo") != args.end();
        if (!plainStart && !named) all.insert(all.end(), {"--scene", "TestScene"});
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(KESTOVA_GAME, all, dir.Path() / "game.log");
    }
    Result Tool(const std::vector<std::string>& args) {
        return RunProgram(KESTOVA_PROFILE_TOOL, args, dir.Path() / "tool.log");
    }

    // The device's profile files (not the cloud's), wherever their owner directory is.
    std::vector<fs::path> DeviceProfiles() const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Data(), ec); it != fs::recursive_directory_iterator();
             ++it)
            if (it->path().filename() == "profile.ktvr") found.push_back(it->path());
        return found;
    }
    nlohmann::json Dump(const fs::path& file) {
        Result r = Tool({"dump", file.string()});
        EXPECT_EQ(r.code, 0) << r.output;
        return r.code == 0 ? nlohmann::json::parse(r.output) : nlohmann::json::object();
    }
    void Encode(const nlohmann::json& profile, const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(dir.Path() / "edit.json") << profile.dump(2);
        Result r = Tool({"encode", (dir.Path() / "edit.json").string(), file.string()});
        ASSERT_EQ(r.code, 0) << r.output;
    }
    // A version 8 profile with these coins, as another session would have saved it.
    void WriteProfile(const fs::path& file, std::uint64_t coins) {
        fs::path blank = dir.Path() / "blank.ktvr";
        fs::remove(blank);
        ASSERT_EQ(Tool({"new", blank.string()}).code, 0);
        nlohmann::json p = Dump(blank);
        p["Coins"] = coins;
        p["TimePlayed"] = 100;
        Encode(p, file);
    }
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadText(Data() / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& line : AnalyticsLines()) n += line.value("event", "") == name;
        return n;
    }
    std::string UserProperty(const std::string& name) const {
        std::string value;
        for (const auto& line : AnalyticsLines())
            if (line.value("userProperty", "") == name) value = line["value"];
        return value;
    }
    void WritePlayServices(const std::string& json) { std::ofstream(dir.Path() / "ps.json") << json; }
    std::string PlayServicesFile() const { return (dir.Path() / "ps.json").string(); }
    std::string AdvertsFile() const { return (dir.Path() / "adverts.json").string(); }

    testing_support::TempDir dir;
};

TEST_F(GameRunTest, AFreshDataDirectoryGetsAVersion8ProfileThatTheToolReads) {
    Result run = Game({"--seconds", "1"});
    ASSERT_EQ(run.code, 0) << run.output;
    std::vector<fs::path> profiles = DeviceProfiles();
    ASSERT_EQ(profiles.size(), 1u) << run.output;
    // The offline owner is the device: its directory is named after the device id.
    std::string device = ReadText(Data() / "device-id");
    while (!device.empty() && device.back() == '\n') device.pop_back();
    EXPECT_EQ(profiles[0].parent_path().filename().string(), device);

    Result check = Tool({"check", profiles[0].string()});
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_EQ(check.output, profiles[0].string() + ": version 8, reads\n");
    nlohmann::json p = Dump(profiles[0]);
    EXPECT_EQ(p["Version"], 8);
    EXPECT_EQ(p["Coins"], 0);
    EXPECT_EQ(p["LastCarId"], 65535);
    EXPECT_EQ(p["Tires"], 5);
    EXPECT_NE(p["PlayerId"], "00000000-0000-0000-0000-000000000000");

    // The settings-store conversion ran, the new player's trackers were stored, and analytics
    // learnt the player is offline.
    nlohmann::json settings = nlohmann::json::parse(ReadText(Data() / "settings.json"));
    EXPECT_EQ(settings["int"]["Version"], 2);
    EXPECT_EQ(settings["int"]["Trackers"], 1);
    EXPECT_EQ(UserProperty("Online"), "False");
    EXPECT_EQ(UserProperty("Controls"), "Arrows");
    EXPECT_FALSE(fs::exists(Data() / "play-services" / "player-g042"));
    EXPECT_NE(run.output.find("Random seed 7 "), std::string::npos) << run.output;
}

TEST_F(GameRunTest, ASecondRunReadsBackWhatTheFirstSaved) {
    ASSERT_EQ(Game({"--seconds", "3.5"}).code, 0);
    ASSERT_EQ(DeviceProfiles().size(), 1u);
    fs::path file = DeviceProfiles()[0];
    nlohmann::json first = Dump(file);
    EXPECT_GE(first["TimePlayed"].get<int>(), 3);
    EXPECT_LE(first["TimePlayed"].get<int>(), 4);
    // Between the runs the player earned coins (written with the tool, as a race result would).
    first["Coins"] = 1234;
    Encode(first, file);

    Result second = Game({"--seconds", "2.5"});
    ASSERT_EQ(second.code, 0) << second.output;
    ASSERT_EQ(DeviceProfiles().size(), 1u);
    nlohmann::json p = Dump(file);
    EXPECT_EQ(p["Coins"], 1234);
    EXPECT_EQ(p["PlayerId"], first["PlayerId"]);
    EXPECT_EQ(p["Created"], first["Created"]);
    EXPECT_GE(p["TimePlayed"].get<int>(), first["TimePlayed"].get<int>() + 2);
    EXPECT_LE(p["TimePlayed"].get<int>(), first["TimePlayed"].get<int>() + 3);
}

TEST_F(GameRunTest, SignedInTheProfileMovesIntoTheCloudFolder) {
    Result run = Game({"--signed-in", "g042", "--seconds", "1"});
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(fs::exists(Cloud())) << run.output;
    Result check = Tool({"check", Cloud().string()});
    EXPECT_EQ(check.code, 0) << check.output;
    nlohmann::json meta = nlohmann::json::parse(ReadText(Cloud().string() + ".meta.json"));
    EXPECT_EQ(meta["description"].get<std::string>().rfind("Saved game at ", 0), 0u);
    // The first start's device profile was uploaded and then removed from the device.
    EXPECT_TRUE(DeviceProfiles().empty());
    EXPECT_EQ(UserProperty("Online"), "True");
    EXPECT_EQ(EventCount("GoogleSaveFailedToOpen") + EventCount("GoogleSaveFailedToParse"), 0);

    // The next start reads the cloud copy back.
    nlohmann::json saved = Dump(Cloud());
    saved["GoldBars"] = 17;
    Encode(saved, Cloud());
    ASSERT_EQ(Game({"--signed-in", "g042", "--seconds", "1"}).code, 0);
    nlohmann::json p = Dump(Cloud());
    EXPECT_EQ(p["GoldBars"], 17);
    EXPECT_EQ(p["PlayerId"], saved["PlayerId"]);
    EXPECT_TRUE(DeviceProfiles().empty());
}

TEST_F(GameRunTest, ACorruptCloudCopyIsKeptAsideAndNotOverwritten) {
    const std::string garbage = "not a profile at all";
    fs::create_directories(Cloud().parent_path());
    std::ofstream(Cloud(), std::ios::binary) << garbage;
    Result run = Game({"--signed-in", "g042", "--seconds", "1"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(EventCount("GoogleSaveFailedToParse"), 1) << run.output;
    // The bad bytes are kept on the device, in the player's directory ...
    int aside = 0;
    for (const auto& e : fs::directory_iterator(Data() / "profiles" / "g042"))
        if (e.path().filename().string().rfind("profile_0.ktvr.bad-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadText(e.path()), garbage);
        }
    EXPECT_EQ(aside, 1) << run.output;
    // ... and nothing was committed in that session, the exit save included.
    EXPECT_EQ(ReadText(Cloud()), garbage);
    EXPECT_NE(run.output.find("Cloud save skipped"), std::string::npos) << run.output;
}

// Signing in under the name of one of the data directory's own files, with a cloud copy that
// does not read, leaves that file alone: the next signed-out start finds the same device
// profile and the settings still save.
TEST_F(GameRunTest, APlayerIdNamedLikeADataFileDeletesNothing) {
    for (const char* id :
         {"device-id", "settings.json", "analytics.jsonl", "crash-reports.jsonl", "kestova.log"}) {
        SCOPED_TRACE(id);
        fs::remove_all(Data());
        Result first = Game({"--seconds", "1"});
        ASSERT_EQ(first.code, 0) << first.output;
        ASSERT_EQ(DeviceProfiles().size(), 1u) << first.output;
        const fs::path device = DeviceProfiles()[0];
        const std::string deviceId = ReadText(Data() / "device-id");
        if (!fs::exists(Data() / id)) std::ofstream(Data() / id) << "{}\n";  // no crash report yet

        const fs::path cloud = Data() / "play-services" / ("player-" + std::string(id));
        fs::create_directories(cloud);
        std::ofstream(cloud / "profile_0.ktvr", std::ios::binary) << "not a profile";
        Result signedIn = Game({"--signed-in", id, "--seconds", "1"});
        ASSERT_EQ(signedIn.code, 0) << signedIn.output;
        EXPECT_TRUE(fs::is_regular_file(Data() / id)) << signedIn.output;
        EXPECT_EQ(ReadText(Data() / "device-id"), deviceId);

        Result again = Game({"--seconds", "1"});
        ASSERT_EQ(again.code, 0) << again.output;
        EXPECT_EQ(ReadText(Data() / "device-id"), deviceId);
        EXPECT_EQ(DeviceProfiles(), std::vector<fs::path>{device});
        EXPECT_TRUE(fs::is_regular_file(Data() / "settings.json"));
    }
}

TEST_F(GameRunTest, ACloudThatCannotBeOpenedOrReadIsNeverOverwritten) {
    for (const char* failure : {"openFails", "readFails"}) {
        SCOPED_TRACE(failure);
        fs::remove_all(Data());
        WriteProfile(Cloud(), 900);
        const std::string before = ReadText(Cloud());
        WritePlayServices(std::string("{\"playerId\": \"g042\", \"") + failure + "\": true}");
        Result run = Game({"--play-services", PlayServicesFile(), "--seconds", "1"});
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(EventCount("GoogleSaveFailedToOpen"), 1) << run.output;
        EXPECT_EQ(ReadText(Cloud()), before);
        // Nothing was migrated, so the first start's device profile stays.
        EXPECT_EQ(DeviceProfiles().size(), 1u);
    }
}

TEST_F(GameRunTest, ASignOutDuringPlaySavesToTheDeviceFromThenOn) {
    WritePlayServices(R"({"playerId": "g042", "signOutAfterFrames": 30})");
    Result run = Game({"--play-services", PlayServicesFile(), "--seconds", "2"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Play services: signed out."), std::string::npos) << run.output;
    // Signed in at start-up: the first start's profile went to the cloud; signed out at exit: the
    // exit save wrote a device profile.
    EXPECT_EQ(Tool({"check", Cloud().string()}).code, 0);
    ASSERT_EQ(DeviceProfiles().size(), 1u);
    EXPECT_EQ(Tool({"check", DeviceProfiles()[0].string()}).code, 0);
}

TEST_F(GameRunTest, AProfileThatCannotBeWrittenIsReportedAndConvertedAgainNextStart) {
    // A directory where the profile's temporary file must go makes every write fail.
    const std::string device = "0123456789abcdef0123456789abcdef";
    fs::create_directories(Data() / "profiles" / device / "profile.ktvr.tmp");
    std::ofstream(Data() / "device-id") << device << "\n";
    Result run = Game({"--seconds", "1"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(DeviceProfiles().empty());
    std::vector<nlohmann::json> reports;
    std::istringstream in(ReadText(Data() / "crash-reports.jsonl"));
    for (std::string line; std::getline(in, line);) reports.push_back(nlohmann::json::parse(line));
    // The settings-store conversion's write (no player id yet), then the exit save's.
    ASSERT_EQ(reports.size(), 2u) << run.output;
    for (const auto& r : reports) {
        EXPECT_NE(r["message"].get<std::string>().find("profile.ktvr.tmp"), std::string::npos) << r;
        EXPECT_FALSE(r["stackTrace"].get<std::string>().empty());
    }
    EXPECT_EQ(reports[0]["userId"], "");
    EXPECT_EQ(reports[1]["userId"].get<std::string>().size(), 36u);
    nlohmann::json settings = nlohmann::json::parse(ReadText(Data() / "settings.json"));
    EXPECT_EQ(settings["int"]["Version"], 1);
}

TEST_F(GameRunTest, BadServiceOptionsStopBeforeAnythingIsWritten) {
    WritePlayServices(R"({"playerId": 42})");
    std::ofstream(AdvertsFile()) << R"({"rewarded": {"closeAfterSeconds": 5}})";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--play-services", PlayServicesFile()}, "\"playerId\" must be a string"},
        {{"--play-services", (dir.Path() / "missing.json").string()}, "--play-services: "},
        {{"--signed-in", "g042", "--signed-out"}, "--signed-in and --signed-out cannot be used together"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--adverts", AdvertsFile()}, "kestova: --adverts: unknown key \"rewarded.closeAfterSeconds\""},
        {{"--adverts", (dir.Path() / "missing.json").string()}, "kestova: --adverts: cannot read"},
        {{"--remote-config", (dir.Path() / "rc-unknown.json").string()},
         "kestova: --remote-config: " + (dir.Path() / "rc-unknown.json").string() +
             ": unknown remote-config setting \"valuse\""},
        {{"--remote-config", (dir.Path() / "rc-fetch.json").string()},
         "\"fetch\" must be \"ok\", \"cancel\", \"fault\" or \"hang\", not \"later\""},
        {{"--remote-config", (dir.Path() / "missing.json").string()}, "kestova: --remote-config: "},
        {{"--analytics", (dir.Path() / "an-latency.json").string()},
         "kestova: --analytics: " + (dir.Path() / "an-latency.json").string() +
             ": \"latencyFrames\" must be a whole number from 0 to 600"},
        {{"--analytics", (dir.Path() / "an-answer.json").string()}, "\"noAnswer\" must be true or false"},
    };
    std::ofstream(dir.Path() / "rc-unknown.json") << R"({"valuse": {}})";
    std::ofstream(dir.Path() / "rc-fetch.json") << R"({"fetch": "later"})";
    std::ofstream(dir.Path() / "an-latency.json") << R"({"latencyFrames": 1000})";
    std::ofstream(dir.Path() / "an-answer.json") << R"({"noAnswer": "yes"})";
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        Result run = Game(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(Data()));
    }
}

// The game's scene changes behind interstitials: with no fill they go on at once; with one the
// advert (watched to its end, headless) owns the screen first and a press meant for the game
// under it does nothing.
TEST_F(GameRunTest, SceneChangesGoOnBehindInterstitialsWithOrWithoutFills) {
    struct Case {
        const char* adverts;
        const char* script;
        int changes;
    } cases[] = {
        {R"({"interstitial": {"fillRate": 0}, "rewarded": {"fillRate": 0}})",
         "1 press Interstitial\n2 press Interstitial\n3 press Interstitial\n", 3},
        {R"({"interstitial": {"loadSeconds": 0.5, "closeAfterSeconds": 2}})",
         "1 press Interstitial\n2 press Interstitial\n3.5 press Interstitial\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adverts);
        std::ofstream(AdvertsFile()) << c.adverts;
        std::ofstream(dir.Path() / "presses.txt") << c.script;
        Result run = Game({"--scene", "AdvertsSample", "--adverts", AdvertsFile(), "--input-script",
                           (dir.Path() / "presses.txt").string(), "--seconds", "4.5", "--seed", "3"});
        ASSERT_EQ(run.code, 0) << run.output;
        const std::string log = ReadText(Data() / "kestova.log");
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(log.find("AdvertsSample: scene change " + std::to_string(n) + " goes on") !=
                          std::string::npos,
                      n <= c.changes)
                << n << "\n"
                << log;
    }
}

// The remote-configuration stand-in from its file: two good values and a bad one are applied before
// the profile loads, the bad one logged with its type; a failing fetch applies nothing and says why
// in one line; the activated values are cached with their fetch time.
TEST_F(GameRunTest, RemoteValuesComeFromTheServerFileBeforeTheProfile) {
    std::ofstream(dir.Path() / "rc.json") << R"({"values": {"camera_allow_change": "False",
        "car_2_max_durability": 9.5, "car_3_score_multiplier": "abc", "car_4_max_durability": -1}})";
    Result run = Game(
        {"--remote-config", (dir.Path() / "rc.json").string(), "--now", "1767225600", "--seconds", "0.5"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(
        run.output.find("Failed to parse remote config value \"abc\" for key \"car_3_score_multiplier\" to "
                        "type \"float\""),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Remote config value \"-1\" for key \"car_4_max_durability\" breaks its rule "
                              "(above 0); keeping "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("RemoteConfig Failed"), std::string::npos) << run.output;
    const nlohmann::json cache = nlohmann::json::parse(ReadText(Data() / "remote-config-cache.json"));
    EXPECT_GE(cache["fetchTime"].get<std::int64_t>(), 1767225600);
    EXPECT_LT(cache["fetchTime"].get<std::int64_t>(), 1767225600 + 5);
    EXPECT_EQ(cache["values"]["car_2_max_durability"], "9.5");

    fs::remove_all(Data());
    std::ofstream(dir.Path() / "rc.json")
        << R"({"values": {"camera_allow_change": "False"}, "fetch": "fault"})";
    run = Game({"--remote-config", (dir.Path() / "rc.json").string(), "--seconds", "0.5"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("[error] RemoteConfig Failed at state LoadValues, because request failed\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(Data() / "remote-config-cache.json"));
}

// A new profile's first minute of play is reported once, counted from the end of the start-up; a
// second run of the same profile sends the second minute, not the first again.
TEST_F(GameRunTest, TheFirstMinutesOfPlayAreReportedOnceEach) {
    ASSERT_EQ(Game({"--seconds", "65"}).code, 0);
    auto minutes = [this] {
        std::vector<std::string> ids;
        for (const auto& line : AnalyticsLines())
            if (line.value("event", "") == "PlayTime") ids.push_back(line["parameters"]["Id"]);
        return ids;
    };
    EXPECT_EQ(minutes(), std::vector<std::string>{"1"});
    ASSERT_EQ(Game({"--seconds", "65"}).code, 0);
    EXPECT_EQ(minutes(), (std::vector<std::string>{"1", "2"}));
}

// The upgrades the profile holds reach the car on the road: a Vireo (id 2, lock 32 degrees, control
// stages of 2 degrees) with two control stages steers to 36 degrees at full lock, and to its base
// lock without them.
TEST_F(GameRunTest, TheCarOnTheRoadSteersWithTheControlUpgradesOfTheProfile) {
    ASSERT_EQ(Game({"--seconds", "1"}).code, 0);
    ASSERT_EQ(DeviceProfiles().size(), 1u);
    const fs::path file = DeviceProfiles()[0];
    std::ofstream(dir.Path() / "steer.txt") << "0 steer 1\n";
    const auto fullLock = [&] {
        const fs::path telemetry = dir.Path() / "telemetry.csv";
        Result run = Game({"--scene", "ProvingGround", "--car", "2", "--seconds", "1", "--input-script",
                           (dir.Path() / "steer.txt").string(), "--telemetry", telemetry.string()});
        EXPECT_EQ(run.code, 0) << run.output;
        const auto cells = [](const std::string& row) {
            std::vector<std::string> out;
            std::istringstream in(row);
            for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
            return out;
        };
        std::istringstream in(ReadText(telemetry));
        std::string row;
        std::getline(in, row);
        const std::vector<std::string> header = cells(row);
        const auto steer =
            static_cast<std::size_t>(std::find(header.begin(), header.end(), "steer") - header.begin());
        float most = 0.0f;
        while (std::getline(in, row))
            if (const auto values = cells(row); steer < values.size())
                most = std::max(most, std::stof(values[steer]));
        return most;
    };
    EXPECT_FLOAT_EQ(fullLock(), 32.0f);

    nlohmann::json p = Dump(file);
    p["CarUpgrades"] = {
        {{"CarId", 2}, {"Power", 0}, {"TopSpeed", 0}, {"Control", 2}, {"Braking", 0}, {"Durability", 0}}};
    Encode(p, file);
    EXPECT_FLOAT_EQ(fullLock(), 36.0f);
}

}  // namespace

// --now starts the clock; a day of suspend moves the stamps that follow it and nothing else: the
// start-up's analytics lines carry the start, the exit save a day and the run's seconds later.
TEST_F(GameRunTest, TheClockStartsAtNowAndASuspendMovesTheStampsAfterIt) {
    constexpr std::int64_t kStart = 1'767'225'600;
    std::ofstream(dir.Path() / "suspend.txt") << "0.5 suspend 86400\n";
    Result run = Game({"--now", std::to_string(kStart), "--input-script",
                       (dir.Path() / "suspend.txt").string(), "--seconds", "2"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Ran scene TestScene: 120 frames"), std::string::npos) << run.output;
    const std::vector<nlohmann::json> lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line["time"], kStart) << line.dump();
    ASSERT_EQ(DeviceProfiles().size(), 1u);
    nlohmann::json p = Dump(DeviceProfiles()[0]);
    EXPECT_EQ(p["Created"], kStart);
    // Start-up frames, then the scene's two seconds of run time, then the day away.
    const std::int64_t savedAt = p["SavedAt"].get<std::int64_t>();
    EXPECT_GE(savedAt, kStart + 86'400 + 2);
    EXPECT_LE(savedAt, kStart + 86'400 + 3);
    // A day of suspend is not a day of play.
    EXPECT_LE(p["TimePlayed"].get<int>(), 3);
}

TEST_F(GameRunTest, NowTakesWholeUnixSecondsInRange) {
    for (const char* bad : {"x", "-1", "1.5", "1e9", "253402300800", ""}) {
        SCOPED_TRACE(bad);
        Result run = Game({"--now", bad});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.output, std::string("kestova: --now needs Unix seconds from 0 to 253402300799, not '") +
                                  bad + "'\n");
        EXPECT_FALSE(fs::exists(Data()));
    }
    // The latest time the clock can show is accepted and stamped.
    Result run = Game({"--now", "253402300799", "--frames", "1"});
    ASSERT_EQ(run.code, 0) << run.output;
    for (const auto& line : AnalyticsLines()) EXPECT_EQ(line["time"], 253402300799) << line.dump();
}

// A plain start runs the whole start-up to the main menu: the first one measures the graphics
// once, the next one finds it done; the report's line says which, step by step.
TEST_F(GameRunTest, TheFirstStartRunsTheBenchmarkOnceAndTheReportSaysSo) {
    auto report = [this](const char* what) {
        Result run = Game({"--startup-report"});
        EXPECT_EQ(run.code, 0) << what << ": " << run.output;
        // --verbose puts the log on the console too; the report is the one JSON line.
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() == '{') return nlohmann::json::parse(line);
        ADD_FAILURE() << what << ": no report in " << run.output;
        return nlohmann::json::object();
    };
    auto benchmarkEvents = [this] {
        int n = 0;
        for (const auto& line : AnalyticsLines()) n += line.value("event", "") == "Benchmark" ? 1 : 0;
        return n;
    };
    const nlohmann::json first = report("first start");
    EXPECT_EQ(first["firstStart"], true);
    EXPECT_EQ(first["benchmark"], "ran");
    EXPECT_EQ(first["profile"], "new");
    std::vector<std::string> steps;
    for (const auto& s : first["steps"]) steps.push_back(s["step"]);
    EXPECT_EQ(steps, (std::vector<std::string>{"RemoteConfigPart", "AnalyticsPart", "LoadProfilePart",
                                               "BenchmarkPart", "LoadScenePart"}));
    EXPECT_EQ(first["remoteConfig"]["state"], "Done");
    EXPECT_EQ(first["remoteConfig"]["parseErrors"], 0);
    EXPECT_EQ(first["analyticsReady"], true);
    EXPECT_LE(first["steps"][1]["frames"].get<int>(), 3);  // a service that answers is not waited for
    // Headless frames are a steady 60 a second: the top level passes.
    EXPECT_EQ(first["quality"], 5);
    EXPECT_GT(first["framesToMainMenu"].get<int>(), first["steps"][3]["frames"].get<int>());
    for (const char* key : {"msToFirstFrame", "msToStepsDone", "msToMainMenu"})
        EXPECT_TRUE(first[key].is_number()) << key;
    EXPECT_LE(first["msToStepsDone"].get<double>(), first["msToMainMenu"].get<double>());
    EXPECT_EQ(benchmarkEvents(), 1);

    const nlohmann::json second = report("second start");
    EXPECT_EQ(second["firstStart"], false);
    EXPECT_EQ(second["benchmark"], "done");
    EXPECT_EQ(second["profile"], "device");
    EXPECT_EQ(second["quality"], 5);
    EXPECT_LE(second["steps"][3]["frames"].get<int>(), 1);
    EXPECT_EQ(benchmarkEvents(), 1);
}

// An analytics service that never answers holds the start-up for three seconds of run time, no
// longer: the steps go on with analytics not ready, and its events are still sent.
TEST_F(GameRunTest, AnAnalyticsServiceThatNeverAnswersHoldsTheStartUpThreeSecondsAtMost) {
    std::ofstream(dir.Path() / "analytics.json") << R"({"dependencies": "Available", "noAnswer": true})";
    Result run = Game({"--startup-report", "--analytics", (dir.Path() / "analytics.json").string()});
    ASSERT_EQ(run.code, 0) << run.output;
    nlohmann::json report;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') report = nlohmann::json::parse(line);
    ASSERT_TRUE(report.is_object()) << run.output;
    EXPECT_EQ(report["analyticsReady"], false);
    ASSERT_EQ(report["steps"][1]["step"], "AnalyticsPart");
    // Headless frames are 1/60 s: three seconds are 180 frames.
    EXPECT_NEAR(report["steps"][1]["frames"].get<int>(), 180, 1);
    EXPECT_NE(run.output.find("Analytics did not report ready within 3 s"), std::string::npos) << run.output;
    EXPECT_EQ(report["benchmark"], "ran");
    EXPECT_EQ(EventCount("Benchmark"), 1);
}
