// The kestova executable run headless on damaged copies of the game's assets: a broken track is
// refused with one line and exit status 2 before anything is built, and a broken settings asset
// is reported once per run however often it is asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Only read from: the tests damage the copy that SetUp makes.
const fs::path kAssets = KESTOVA_ASSETS_DIR;

using testing_support::ReadText;

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is on disk before a game run starts.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct GameRun {
    // Stays -1 when there is no normal exit, which matches neither of the statuses expected here,
    // 0 and 2.
    int code = -1;
    std::vector<std::string> errors;  // lines of "[error] ..." and "kestova: ..."
    std::string output;
};

// GoogleTest builds a new fixture for each test, so every test starts from its own undamaged copy
// and its own data directory.
class BrokenAssets : public testing::Test {
protected:
    void SetUp() override { fs::copy(kAssets, assets(), fs::copy_options::recursive); }

    fs::path assets() const { return dir.Path() / "assets"; }

    // Runs the game through the shell on the damaged copy, sends both output streams to one log,
    // then picks the error lines out of it. Arguments are wrapped in single quotes, so they must
    // not contain one themselves.
    GameRun Game(const std::vector<std::string>& args) {
        std::string command = "KESTOVA_ASSETS='" + assets().string() +
                              "' '" KESTOVA_GAME "' --headless --data-dir '" +
                              (dir.Path() / "data").string() + "' --seed 7";
        for (const std::string& a : args) command += " '" + a + "'";
        // The order matters: output is pointed at the file first and the error stream then follows
        // it there. Reversed, errors would miss the log and the counts below would be wrong.
        command += " >'" + (dir.Path() / "out.log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        GameRun run;
        // The status from system is packed; on Linux an exit with 2 arrives as 512, so it has to
        // be unpacked before it is compared.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadText(dir.Path() / "out.log");
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("[error]") || line.starts_with("kestova:")) run.errors.push_back(line);
        return run;
    }

    testing_support::TempDir dir;
};

// One way to damage one file. The edit changes the parsed JSON in place and the result is written
// back whole, so the file stays valid JSON and only its content is wrong.
struct Corruption {
    const char* name;
    const char* file;  // below the assets folder
    std::function<void(json&)> edit;
    const char* error;  // found in the one error line
};

TEST_F(BrokenAssets, ABrokenTrackIsOneLineAndExitTwoBeforeAnythingIsBuilt) {
    // The numbers are picked to get past weaker checks. 4294967301 is 2^32 + 5, which cut to 32
    // bits would be 5 and fit the range 0 to 20; 3e38 is still finite as a float, so only a range
    // check stops it.
    const Corruption cases[] = {
        {"centre of one point", "curves/test_track_00.centre.json",
         [](json& c) {
             c["points"] = json::array({json::array({0, 0, 0})});
             c["segments"] = json::array();
         },
         "block 0 direction \"curves/test_track_00.centre.json\" has no segments"},
        {"centre as an empty list", "curves/test_track_02.centre.json",
         [](json& c) {
             c["points"] = json::array();
             c["segments"] = json::array();
         },
         "block 2 direction \"curves/test_track_02.centre.json\" has no segments"},
        {"lane without segments", "curves/test_track_01.f1.json",
         [](json& c) { c["segments"] = json::array(); },
         "block 1 lane 0 curve \"curves/test_track_01.f1.json\" has no segments"},
        {"segment length 3e38", "curves/test_track_02.centre.json",
         [](json& c) { c["segments"][0]["length"] = 3e38; },
         "segments[0].length is out of range (-1000 to 1000)"},
        {"shoulder 1e6", "tracks/test_track.json", [](json& t) { t["scenery"]["shoulder"] = 1e6; },
         "scenery shoulder 1000000.0 is outside 0 to 20"},
        {"distanceChunk 1e-7", "tracks/test_track.json", [](json& t) { t["distanceChunk"] = 1e-7; },
         "distanceChunk 1e-07 is outside 1 to 1000"},
        {"signposts 4294967301", "tracks/test_track.json",
         [](json& t) { t["scenery"]["signposts"] = 4294967301ULL; },
         "scenery signposts 4294967301 is not a whole number 0 to 20"},
        {"absolute curve path", "tracks/test_track.json",
         [](json& t) { t["blocks"][0]["direction"] = "/etc/passwd"; },
         "block 0 direction \"/etc/passwd\" must be a path below the assets folder"},
        {"curve path climbing out", "tracks/test_track.json",
         [](json& t) { t["blocks"][1]["lanes"][0]["curve"] = "../../etc/passwd"; },
         "block 1 lane 0 curve \"../../etc/passwd\" must be a path below the assets folder"},
    };
    // Nine cases, each run with and without the autopilot, make 18 runs. The file's original text
    // goes back after each case, so damages never add up and each error line has a single cause.
    for (const Corruption& c : cases) {
        const fs::path file = assets() / c.file;
        const std::string original = ReadText(file);
        json data = json::parse(original);
        c.edit(data);
        WriteText(file, data.dump());
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--scene", "test_track"},
              std::vector<std::string>{"--scene", "test_track", "--autopilot"}}) {
            const GameRun run = Game(args);
            EXPECT_EQ(run.code, 2) << c.name << "\n" << run.output;
            // An assertion that ends the test, because the next check reads errors[0] and needs it
            // to exist.
            ASSERT_EQ(run.errors.size(), 1u) << c.name << "\n" << run.output;
            EXPECT_NE(run.errors[0].find(c.error), std::string::npos) << c.name << "\n" << run.errors[0];
            // The game prints "Ran scene" for a scene it has run, so its absence shows that the
            // refusal came first.
            EXPECT_EQ(run.output.find("Ran scene"), std::string::npos) << c.name;
        }
        WriteText(file, original);
    }
    // Mended again, the same copy runs.
    const GameRun run = Game({"--scene", "test_track", "--seconds", "0.5"});
    // Shows that the refusals came from the edits and not from the copying or the way the game is
    // started.
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(run.errors.empty()) << run.output;
}

TEST_F(BrokenAssets, ATrackFileThatIsNoJsonIsOneLineAndExitTwo) {
    // The text breaks off after a key, so parsing itself fails, before any field can be checked.
    WriteText(assets() / "tracks" / "test_track.json", "{ \"id\": ");
    const GameRun run = Game({"--scene", "test_track", "--autopilot"});
    EXPECT_EQ(run.code, 2) << run.output;
    ASSERT_EQ(run.errors.size(), 1u) << run.output;
    EXPECT_NE(run.errors[0].find("test_track.json: not valid JSON"), std::string::npos) << run.errors[0];
}

TEST_F(BrokenAssets, ABrokenCarIsOneLineNamingFileFieldAndRangeAndExitTwo) {
    // The first two cases break a range inside one file. The third is sound on its own and fails
    // only against another: vireo takes id 3, which kite already holds, and the later claim is the
    // one refused.
    const Corruption cases[] = {
        {"mass 1e30", "cars/kite.json", [](json& c) { c["m_CarTemplate"]["Mass"] = 1e30; },
         "Resource \"cars/kite\" could not be read: m_CarTemplate.Mass: 1e+30 is outside 50 to 100000"},
        {"wheel radius 1e-30", "cars/kite.json",
         [](json& c) { c["m_CarTemplate"]["Body"]["WheelRadius"] = 1e-30; },
         "m_CarTemplate.Body.WheelRadius: 1e-30 is outside 0.05 to 2"},
        {"the id of another car", "cars/vireo.json", [](json& c) { c["m_Id"] = 3; },
         "Car cars/vireo has m_Id 3, which cars/kite already has; cars/vireo is refused"},
    };
    for (const Corruption& c : cases) {
        const fs::path file = assets() / c.file;
        const std::string original = ReadText(file);
        json data = json::parse(original);
        c.edit(data);
        WriteText(file, data.dump());
        // The damaged file also names the car to drive: "cars/vireo.json" gives "vireo".
        const std::string car = fs::path(c.file).stem().string();
        const GameRun run = Game({"--scene", "ProvingGround", "--car", car, "--seconds", "0.2"});
        EXPECT_EQ(run.code, 2) << c.name << "\n" << run.output;
        ASSERT_EQ(run.errors.size(), 1u) << c.name << "\n" << run.output;
        EXPECT_NE(run.errors[0].find(c.error), std::string::npos) << c.name << "\n" << run.errors[0];
        WriteText(file, original);
    }
}

// Unlike a broken track or car, a bad setting does not stop the game: the run ends with 0 and,
// where the message says so, keeps a stated value such as 60 frames a second.
TEST_F(BrokenAssets, ABrokenSettingsAssetIsReportedOncePerFaultPerRun) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        const char* error;
    };
    // The road mask appears twice because it may be written as one number or as a list of layer
    // numbers, and each form has its own message.
    const Case cases[] = {
        {"frame rate 1e30", [](json& s) { s["m_GraphicsSettings"]["m_TargetFPSStandalone"] = 1e30; },
         "m_TargetFPSStandalone: 1e+30 is not a whole number from 1 to 1000; keeping 60"},
        {"road mask 1e30", [](json& s) { s["m_LayerSettings"]["m_RoadMask"] = 1e30; },
         "m_RoadMask: 1e+30 is not a whole number"},
        {"road mask [1e30]", [](json& s) { s["m_LayerSettings"]["m_RoadMask"] = json::array({1e30}); },
         "m_RoadMask: [1e+30] is not a list of whole numbers from 0 to 31"},
        {"trail offset 1e30", [](json& s) { s["m_GraphicsSettings"]["m_TrailOffsetY"] = 1e30; },
         "m_TrailOffsetY: 1e+30 is not a number from -10 to 10; keeping 0.05"},
        {"a field of the wrong kind", [](json& s) { s["m_SoundSettings"]["m_PauseSnapshot"] = 5; },
         "Resource \"Settings\" could not be read"},
    };
    const fs::path file = assets() / "Settings.json";
    const std::string original = ReadText(file);
    for (const Case& c : cases) {
        // Parsed afresh from the original text, so each case carries only its own damage; the
        // write below replaces the previous case's file.
        json settings = json::parse(original);
        c.edit(settings);
        WriteText(file, settings.dump());
        // Running for 120 frames gives the settings many chances to be asked for again, so a
        // report repeated per request would show up as more than one error line.
        const GameRun run = Game({"--scene", "ProvingGround", "--frames", "120"});
        EXPECT_EQ(run.code, 0) << c.name << "\n" << run.output;
        ASSERT_EQ(run.errors.size(), 1u) << c.name << "\n" << run.output;
        EXPECT_NE(run.errors[0].find(c.error), std::string::npos) << c.name << "\n" << run.errors[0];
    }
    // Here the whole file is unreadable, not just a field, and that too must give a single line.
    WriteText(file, "{ not json");
    const GameRun run = Game({"--scene", "ProvingGround", "--frames", "120"});
    ASSERT_EQ(run.errors.size(), 1u) << run.output;
    EXPECT_NE(run.errors[0].find("Resource \"Settings\" is not valid JSON"), std::string::npos)
        << run.errors[0];
}

}  // namespace
