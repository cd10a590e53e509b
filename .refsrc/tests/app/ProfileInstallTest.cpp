// kestova-profile install puts a profile where the game reads it, and --dump-profile reads back
// what the game played from: the two ends a scripted walk through the game stands on.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;
using testing_support::RunProgram;
using Result = testing_support::ProgramResult;

// Runs the profile tool and the game through RunProgram against one temporary directory, so the
// two meet only in the files there: install writes under Data(), the game plays from it and writes
// DumpFile(), and the tests compare the two sides as JSON or bytes. A game run therefore has to
// follow a successful install.
class ProfileInstallTest : public ::testing::Test {
protected:
    // Only names the path; the fixture never creates the directory. The bad input test depends on
    // that, as it takes the directory's existence as proof that something was written.
    fs::path Data() const { return dir.Path() / "data"; }
    fs::path DumpFile() const { return dir.Path() / "dump.json"; }

    Result Tool(const std::vector<std::string>& args) {
        return RunProgram(KESTOVA_PROFILE_TOOL, args, dir.Path() / "tool.log");
    }
    // A short run of a scene opened directly, through the start-up that loads the profile.
    Result Game(std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--data-dir",     Data().string(),
                                        "--scene",    "TestScene",      "--seconds",
                                        "0.5",        "--dump-profile", DumpFile().string()};
        // The caller's arguments follow the fixed ones, so a test adds only what differs, such as
        // a sign-in.
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(KESTOVA_GAME, all, dir.Path() / "game.log");
    }
    // Binary mode keeps the bytes exactly as given, which a cut profile file needs. The unnamed
    // stream closes at the end of its statement, so the file is complete before a program opens
    // it.
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path path = dir.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A failed dump is recorded and gives an empty object, so an error message never reaches the
    // parser and the caller's own comparisons still run.
    nlohmann::json Dump(const fs::path& file) {
        Result r = Tool({"dump", file.string()});
        EXPECT_EQ(r.code, 0) << r.output;
        return r.code == 0 ? nlohmann::json::parse(r.output) : nlohmann::json::object();
    }
    static std::string Line(std::string s) {
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    testing_support::TempDir dir;
};

TEST_F(ProfileInstallTest, TheDeviceProfileIsPlayedFromAndDumpedAsSaved) {
    // Names just three keys, so the checks below can tell installed values from those a new
    // profile supplies.
    const fs::path fixture =
        Write("fixture.json", R"({"Coins": 4321, "UnlockedTracks": [{"Id": 2, "Timestamp": 5}],
                                                       "Trophies": {"1": {"Bronze": true}}})");
    Result install = Tool({"install", fixture.string(), Data().string()});
    ASSERT_EQ(install.code, 0) << install.output;
    // The directory had no device id: install made the one the game then keeps.
    const std::string device = Line(ReadText(Data() / "device-id"));
    const fs::path file = Data() / "profiles" / device / "profile.ktvr";
    EXPECT_EQ(install.output, file.string() + "\n");

    Result run = Game({});
    ASSERT_EQ(run.code, 0) << run.output;
    // The id is part of the profile's path, so a game that made a new id would look in another
    // directory and miss the installed file.
    EXPECT_EQ(Line(ReadText(Data() / "device-id")), device);
    nlohmann::json dumped = nlohmann::json::parse(ReadText(DumpFile()));
    EXPECT_EQ(dumped["Coins"], 4321);
    EXPECT_EQ(dumped["UnlockedTracks"][0]["Id"], 2);
    EXPECT_EQ(dumped["Trophies"]["1"]["Bronze"], true);
    EXPECT_EQ(dumped["Tires"], 5);  // left out: a new profile's
    EXPECT_EQ(dumped["LastCarId"], 65535);
    // Compared as a whole object, so an extra or missing key fails as well as a wrong value.
    EXPECT_EQ(
        dumped["RunTime"],
        (nlohmann::json{
            {"InitialMainMenuScreen", 0}, {"LastCategoryId", 0}, {"FocusTrack", 0}, {"FocusCategory", 0}}));

    // Everything but the run-time block and the header's time is what the exit's save wrote.
    nlohmann::json saved = Dump(file);
    // The erasures come after the run-time checks above, which need the block. It goes from the
    // game's dump alone, while the save time goes from both sides.
    dumped.erase("RunTime");
    dumped.erase("SavedAt");
    saved.erase("SavedAt");
    EXPECT_EQ(dumped, saved);
}

TEST_F(ProfileInstallTest, SignedInTheCloudCopyIsPlayedFrom) {
    const fs::path fixture = Write("fixture.json", R"({"GoldBars": 12, "TimePlayed": 60})");
    Result install = Tool({"install", fixture.string(), Data().string(), "--signed-in", "g042"});
    ASSERT_EQ(install.code, 0) << install.output;
    const fs::path cloud = Data() / "play-services" / "player-g042" / "profile_0.ktvr";
    EXPECT_EQ(install.output, cloud.string() + "\n");

    // The player id must match the one given to install, because it is part of the cloud copy's
    // path.
    Result run = Game({"--signed-in", "g042"});
    ASSERT_EQ(run.code, 0) << run.output;
    nlohmann::json dumped = nlohmann::json::parse(ReadText(DumpFile()));
    EXPECT_EQ(dumped["GoldBars"], 12);
    // A lower bound, since the run may add its own time to the installed 60.
    EXPECT_GE(dumped["TimePlayed"].get<int>(), 60);
    EXPECT_EQ(Dump(cloud)["GoldBars"], 12);
}

// A profile file goes in as it is, whatever version it has, so that the game's own reading of it
// is what gets tried.
TEST_F(ProfileInstallTest, AProfileFileIsInstalledByteForByte) {
    const fs::path made = dir.Path() / "made.ktvr";
    // Three tires differ from a new profile's 5, so a default profile written in place of this one
    // would not match.
    ASSERT_EQ(Tool({"new", made.string(), "--tires", "3"}).code, 0);
    Result install = Tool({"install", made.string(), Data().string()});
    ASSERT_EQ(install.code, 0) << install.output;
    // Install prints the path it wrote to, and the newline has to go before that path can be
    // opened.
    EXPECT_EQ(ReadText(Line(install.output)), ReadText(made));
}

TEST_F(ProfileInstallTest, BadInputGivesOneLineAndWritesNothing) {
    const fs::path made = dir.Path() / "made.ktvr";
    ASSERT_EQ(Tool({"new", made.string()}).code, 0);
    const std::string bytes = ReadText(made);
    const std::string dump = Tool({"dump", made.string()}).output;
    // A plain file, so a data directory below it cannot be created.
    const fs::path notDir = Write("plain-file", "x");
    // Code 1 goes with input or a directory that cannot be used, code 2 with a wrong command line.
    // The input files are written while the array is built, before the first run. Half a dump
    // leaves its outer brace open, so it cannot parse.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string mentions;
    } cases[] = {
        {"not JSON", {Write("a.json", "Coins: 5").string(), Data().string()}, 1, "is not JSON"},
        {"unknown key",
         {Write("b.json", R"({"Coin": 5})").string(), Data().string()},
         1,
         "unknown key \"Coin\""},
        {"truncated dump",
         {Write("c.json", dump.substr(0, dump.size() / 2)).string(), Data().string()},
         1,
         "is not JSON"},
        {"truncated file",
         {Write("d.ktvr", bytes.substr(0, 100)).string(), Data().string()},
         1,
         "does not read"},
        {"missing file", {(dir.Path() / "none.json").string(), Data().string()}, 1, "cannot open"},
        {"unusable directory", {made.string(), (notDir / "data").string()}, 1, "cannot use data directory"},
        {"no directory", {made.string()}, 2, "usage"},
        {"empty player id", {made.string(), Data().string(), "--signed-in", ""}, 2, "--signed-in"},
        {"unknown flag", {made.string(), Data().string(), "--signed", "g042"}, 2, "usage"},
    };
    // The cases share one data directory, so if one creates it, the existence check fails for the
    // later ones too; the first name reported is the culprit.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"install"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = Tool(args);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.name << ": " << r.output;
        // One newline means one finished line: a message followed by a second line would count 2
        // and fail.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.name << ": " << r.output;
        EXPECT_FALSE(fs::exists(Data())) << c.name;
    }
    // The unusable directory case must also leave the file standing in its way unchanged.
    EXPECT_EQ(ReadText(notDir), "x");
}

}  // namespace
