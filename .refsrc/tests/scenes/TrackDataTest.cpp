// Track data that parses yet cannot make a road, or holds values that would blow up memory or
// time: each is refused when it loads, with one line naming the file and the field, before
// anything is built; and every shipped track still loads.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "road/Track.h"
#include "scenes/track/CurveLibrary.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"
#include "tests/support/TempDir.h"

using namespace kestova::scenes;
using nlohmann::json;

namespace {

// The shipped files are only read from here. Tests that damage a file work on a temporary copy.
const std::filesystem::path kAssets = KESTOVA_ASSETS_DIR;

// The stream is not checked. A file that cannot be opened reads as empty input, on which the
// parser throws, so the calling test fails there instead of going on with a null value.
json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Only the error type is picked out, so a warning logged beside a refusal does not upset the
// comparisons with a one-element vector.
std::vector<std::string> Errors(const engine::LogCapture& log) {
    return log.Messages(engine::LogType::Error);
}

// A track definition with the shipped test track's fields, edited by `edit`.
json TestTrack() {
    // The file is read again on each call, so a case edits a fresh copy and no edit leaks into the
    // next case.
    return ReadJson(kAssets / "tracks" / "test_track.json");
}

// One row of a table: the edit changes a good definition in place, and the error is what must then
// be logged. The edit is a plain function pointer, so its lambda cannot capture anything.
struct DefinitionCase {
    const char* name;
    void (*edit)(json&);
    const char* error;  // the whole line
};

TEST(TrackDefinitionRanges, EveryFieldOutsideItsRangeIsRefusedWithOneLine) {
    // Values appear in the messages as JSON writes them: 1e6 is a double and prints as 1000000.0,
    // while the integer -1 prints as -1. The signposts value 4294967301 is 2^32 + 5, so cutting it
    // to 32 bits before the check would give 5, which lies within 0 to 20 and would pass. The
    // check therefore has to see the full number.
    const DefinitionCase cases[] = {
        {"shoulder 1e6", [](json& t) { t["scenery"]["shoulder"] = 1e6; },
         "Track definition t.json: scenery shoulder 1000000.0 is outside 0 to 20"},
        {"negative shoulder",
         [](json& t) {
             // The nested braces make a JSON object, which replaces whatever scenery block 1 had
             // of its own.
             t["blocks"][1]["scenery"] = {{"shoulder", -1}};
         },
         "Track definition t.json: block 1 scenery shoulder -1 is outside 0 to 20"},
        {"distanceChunk 1e-4", [](json& t) { t["distanceChunk"] = 1e-4; },
         "Track definition t.json: distanceChunk 0.0001 is outside 1 to 1000"},
        {"distanceChunk 1e-7", [](json& t) { t["distanceChunk"] = 1e-7; },
         "Track definition t.json: distanceChunk 1e-07 is outside 1 to 1000"},
        {"distanceChunk 0", [](json& t) { t["distanceChunk"] = 0; },
         "Track definition t.json: distanceChunk 0 is outside 1 to 1000"},
        {"distanceChunk 1e9", [](json& t) { t["distanceChunk"] = 1e9; },
         "Track definition t.json: distanceChunk 1000000000.0 is outside 1 to 1000"},
        {"lampSpacing 1e9", [](json& t) { t["scenery"]["lampSpacing"] = 1e9; },
         "Track definition t.json: scenery lampSpacing 1000000000.0 is outside 0 to 1000"},
        {"lampSpacing 1", [](json& t) { t["scenery"]["lampSpacing"] = 1; },
         "Track definition t.json: scenery lampSpacing 1 is outside 0 or 5 to 1000"},
        {"signposts 4294967301", [](json& t) { t["scenery"]["signposts"] = 4294967301ULL; },
         "Track definition t.json: scenery signposts 4294967301 is not a whole number 0 to 20"},
        {"signposts 1e30", [](json& t) { t["scenery"]["signposts"] = 1e30; },
         "Track definition t.json: scenery signposts 1e+30 is not a whole number 0 to 20"},
        {"signposts 2.5", [](json& t) { t["scenery"]["signposts"] = 2.5; },
         "Track definition t.json: scenery signposts 2.5 is not a whole number 0 to 20"},
        {"signposts -1", [](json& t) { t["scenery"]["signposts"] = -1; },
         "Track definition t.json: scenery signposts -1 is not a whole number 0 to 20"},
        {"density 3", [](json& t) { t["scenery"]["left"]["density"] = 3; },
         "Track definition t.json: scenery left density 3 is outside 0 to 2"},
        {"maxTrafficSpeed 1e30",
         [](json& t) {
             // The flag is set together with the speed, so the case does not depend on what the
             // shipped block says about a limit.
             t["blocks"][0]["applySpeedLimit"] = true;
             t["blocks"][0]["maxTrafficSpeed"] = 1e30;
         },
         "Track definition t.json: block 0 maxTrafficSpeed 1e+30 is outside 0 to 400"},
        {"bounds expansion 1e30",
         [](json& t) {
             // Three plain numbers in braces make a JSON array. One component out of range refuses
             // the vector, and the message prints all three.
             t["bounds"]["expansion"] = {1e30, 1, 1};
         },
         "Track definition t.json: bounds expansion [1e+30,1,1] is outside 0 to 10000"},
        {"bounds offset -1e5",
         [](json& t) {
             // Only the middle component is wrong here. An offset may be negative, down to -10000,
             // while an expansion starts at 0.
             t["bounds"]["offset"] = {0, -1e5, 0};
         },
         "Track definition t.json: bounds offset [0,-100000.0,0] is outside -10000 to 10000"},
        {"too many lanes",
         [](json& t) {
             json lanes = json::array();
             // 17 is the smallest count past the limit of 16. The lanes can share one curve path
             // because the count alone is being tested.
             for (int i = 0; i < 17; ++i) lanes.push_back({{"curve", "curves/test_track_00.f1.json"}});
             t["blocks"][0]["lanes"] = lanes;
         },
         "Track definition t.json: block 0 has 17 lanes, more than 16"},
    };
    for (const DefinitionCase& c : cases) {
        json track = TestTrack();
        c.edit(track);
        // The capture lives for one case, so it holds the lines of this refusal and not those of
        // the cases before it.
        engine::LogCapture log;
        EXPECT_FALSE(TrackDefinition::FromJson(track, "t.json").has_value()) << c.name;
        // Comparing the whole vector checks both the wording and the count: a second error line
        // fails the case just as a missing one does.
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.error}) << c.name;
    }
}

TEST(TrackDefinitionPaths, CurvePathsStayBelowTheAssetsFolder) {
    // The ".." itself is refused, not just a path that ends up outside: "../assets/curves/x.json"
    // could lead back into a folder named assets and is still an error. In the last case the
    // string holds single backslashes, which are ordinary characters in a POSIX file name, so
    // looking for ".." between forward slashes alone would miss it. The message shows the path
    // unescaped.
    const DefinitionCase cases[] = {
        {"absolute direction", [](json& t) { t["blocks"][0]["direction"] = "/etc/passwd"; },
         "Track definition t.json: block 0 direction \"/etc/passwd\" must be a path below the assets folder, "
         "without \"..\""},
        {"climbing direction", [](json& t) { t["blocks"][2]["direction"] = "curves/../../secret.json"; },
         "Track definition t.json: block 2 direction \"curves/../../secret.json\" must be a path below the "
         "assets folder, without \"..\""},
        {"climbing lane", [](json& t) { t["blocks"][1]["lanes"][3]["curve"] = "../assets/curves/x.json"; },
         "Track definition t.json: block 1 lane 3 curve \"../assets/curves/x.json\" must be a path below the "
         "assets folder, without \"..\""},
        {"backslashes", [](json& t) { t["blocks"][0]["lanes"][0]["curve"] = "..\\..\\x.json"; },
         "Track definition t.json: block 0 lane 0 curve \"..\\..\\x.json\" must be a path below the assets "
         "folder, without \"..\""},
    };
    for (const DefinitionCase& c : cases) {
        json track = TestTrack();
        c.edit(track);
        engine::LogCapture log;
        EXPECT_FALSE(TrackDefinition::FromJson(track, "t.json").has_value()) << c.name;
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.error}) << c.name;
    }
    // A path below the folder that merely contains dots is a path like any other.
    json track = TestTrack();
    // This spells the path of block 0's own centre curve with a "." step added, which stays in the
    // same folder.
    track["blocks"][0]["direction"] = "curves/./test_track_00.centre.json";
    EXPECT_TRUE(TrackDefinition::FromJson(track, "t.json").has_value());
}

// The test track copied into a folder of its own, to be broken one file at a time.
class BrokenTrack : public testing::Test {
public:
    // The curve library is reached through static calls, so what it holds can outlast a test. It
    // is emptied before and after each one, so that curves are read from this fixture's folder.
    void SetUp() override {
        CurveLibrary::Clear();
        // The folders come first because copy_file does not create them and throws when the target
        // folder is missing.
        std::filesystem::create_directories(root() / "tracks");
        std::filesystem::create_directories(root() / "curves");
        std::filesystem::copy_file(kAssets / "tracks" / "test_track.json",
                                   root() / "tracks" / "test_track.json");
        // Only the curves of the test track are copied, picked by the start of their file names;
        // subfolders are not searched.
        for (const auto& entry : std::filesystem::directory_iterator(kAssets / "curves"))
            if (entry.path().filename().string().starts_with("test_track_"))
                std::filesystem::copy_file(entry.path(), root() / "curves" / entry.path().filename());
    }
    void TearDown() override { CurveLibrary::Clear(); }

    const std::filesystem::path& root() const { return dir.Path(); }
    // The expected messages are built from this path and the one below, so they must be joined in
    // the same way as the loader joins them.
    std::string TrackFile() const { return (root() / "tracks" / "test_track.json").string(); }
    std::string CurveFile(const std::string& name) const { return (root() / "curves" / name).string(); }

    // As a member it exists before SetUp runs and is destroyed after TearDown, and each test gets
    // a folder of its own.
    testing_support::TempDir dir;
};

// Here the expected line comes from a function, because it contains the temporary folder's path,
// known only while the test runs. That function takes the fixture from outside, so the fixture's
// helpers are public.
struct CurveCase {
    const char* name;
    const char* curve;     // the file below curves/ that is replaced
    const char* contents;  // what it now holds
    std::string (*error)(const BrokenTrack&);
};

TEST_F(BrokenTrack, ACurveThatCannotCarryItsRoadIsRefusedWithOneLineAndNothingIsBuilt) {
    // A message starting with "Curve asset" means the file itself was rejected; one starting with
    // "Track definition" means it was read but cannot serve its block. Some cases break two rules
    // and so fix the order of the checks. The zero-length segment also has two equal points, yet
    // its length is reported. The far point comes without segments, yet its range is reported. The
    // centre that never leaves its point claims length 1, so it passes the length check and is
    // caught by its points.
    const CurveCase cases[] = {
        {"centre without segments", "test_track_00.centre.json", R"({"points": [[0, 0, 0], [0, 0, 5]]})",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 0 direction \"curves/test_track_00.centre.json\" has no segments";
         }},
        {"centre as an empty object", "test_track_02.centre.json", "{}",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 2 direction \"curves/test_track_02.centre.json\" has no segments";
         }},
        {"centre of one point", "test_track_03.centre.json", R"({"points": [[1, 2, 3]], "segments": []})",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 3 direction \"curves/test_track_03.centre.json\" has no segments";
         }},
        {"centre that never leaves its point", "test_track_00.centre.json",
         R"({"points": [[1, 2, 3], [1, 2, 3]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [1, 2, 3], "direction": [0, 0, 0], "normal": [0, 0, 0],
             "length": 1}]})",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 0 direction \"curves/test_track_00.centre.json\" needs at least two distinct "
                    "points";
         }},
        {"centre with a zero-length segment", "test_track_01.centre.json",
         R"({"points": [[0, 0, 0], [0, 0, 0]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0], "direction": [0, 0, 0], "normal": [0, 0, 0],
             "length": 0}]})",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 1 direction \"curves/test_track_01.centre.json\" segments[0].length 0 is "
                    "shorter "
                    "than 0.01 m";
         }},
        {"lane without segments", "test_track_01.f1.json", R"({"points": [], "segments": []})",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 1 lane 0 curve \"curves/test_track_01.f1.json\" has no segments";
         }},
        {"opposite lane without segments", "test_track_03.o2.json", "{}",
         [](const BrokenTrack& t) {
             return "Track definition " + t.TrackFile() +
                    ": block 3 lane 3 curve \"curves/test_track_03.o2.json\" has no segments";
         }},
        {"segment length 3e38", "test_track_00.centre.json",
         R"({"points": [[0, 0, 0], [0, 0, 1]], "segments": [{"number": 1, "startPointIndex": 0,
             "endPointIndex": 1, "center": [0, 0, 0.5], "direction": [0, 0, 1], "normal": [1, 0, 0],
             "length": 3e38}]})",
         [](const BrokenTrack& t) {
             return "Curve asset " + t.CurveFile("test_track_00.centre.json") +
                    ": segments[0].length is out of range (-1000 to 1000)";
         }},
        {"point far away", "test_track_00.f2.json", R"({"points": [[0, 0, 1e7]]})",
         [](const BrokenTrack& t) {
             return "Curve asset " + t.CurveFile("test_track_00.f2.json") +
                    ": points[0] is out of range (-100000 to 100000)";
         }},
        {"not JSON", "test_track_02.o1.json", "{ nope",
         [](const BrokenTrack& t) {
             return "Curve asset " + t.CurveFile("test_track_02.o1.json") + ": not valid JSON";
         }},
    };
    for (const CurveCase& c : cases) {
        const std::filesystem::path file = root() / "curves" / c.curve;
        // The contents must be saved before the file is opened for writing, which empties it. The
        // reading stream closes when the lambda returns.
        const std::string original = [&] {
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        // The temporary stream is destroyed at the end of this statement, so the new contents are
        // on file before the loader opens it.
        std::ofstream(file) << c.contents;
        // Curves held from an earlier case or from the unbroken file must not stand in for the one
        // just written.
        CurveLibrary::Clear();
        {
            // The inner scope ends this capture before the second attempt starts its own.
            engine::LogCapture log;
            EXPECT_FALSE(LoadTrack(root(), "test_track").has_value()) << c.name;
            EXPECT_EQ(Errors(log), std::vector<std::string>{c.error(*this)}) << c.name;
        }
        {
            // Built directly, the builder refuses the same way and builds nothing.
            const std::optional<TrackDefinition> definition =
                TrackDefinition::Load(root() / "tracks" / "test_track.json");
            // Only a curve is broken, not the definition, so loading the definition alone must
            // still succeed. The fault has to be found by the builder.
            ASSERT_TRUE(definition.has_value());
            engine::Engine engine;
            Orrindale::Kestova::Track* track = nullptr;
            // The scene callback keeps references to local variables; it runs inside LoadScene
            // below, while they are still alive.
            engine.RegisterScene("t",
                                 [&](engine::Scene&) { track = TrackBuilder::Build(*definition, root()); });
            // The library is not cleared between the two attempts, so the builder must report the
            // bad curve again even though LoadTrack has just refused it.
            engine::LogCapture log;
            engine.LoadScene("t");
            EXPECT_EQ(track, nullptr) << c.name;
            // The track pointer starts as null and would stay so if the callback never ran; the
            // one error line shows that the build was tried. Its wording is not compared here.
            EXPECT_EQ(Errors(log).size(), 1u) << c.name;
            // A track object created before the refusal would be left behind as a root object and
            // show up here.
            EXPECT_TRUE(engine.activeScene()->rootObjects().empty()) << c.name;
        }
        // The file is put back so that the next case has exactly one broken curve.
        std::ofstream(file) << original;
    }
}

TEST_F(BrokenTrack, AMissingCurveFileIsOneLine) {
    // SetUp has emptied the library, so no copy held in memory can hide the missing file.
    std::filesystem::remove(root() / "curves" / "test_track_02.f2.json");
    engine::LogCapture log;
    EXPECT_FALSE(LoadTrack(root(), "test_track").has_value());
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Curve asset " + CurveFile("test_track_02.f2.json") +
                                                    ": cannot be read"});
}

TEST(ShippedTracks, EveryTrackLoadsWithItsCurvesAndNoWord) {
    const std::vector<std::string> ids = TrackIds(kAssets);
    // Without this an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        engine::LogCapture log;
        EXPECT_TRUE(LoadTrack(kAssets, id).has_value()) << id;
        EXPECT_TRUE(Errors(log).empty()) << id;
        // Shipped data is held to more than the broken tracks above: a warning fails it too.
        EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty()) << id;
    }
}

}  // namespace

namespace {

// A link inside the assets folder that leads out of it is refused like a path that climbs out.
TEST_F(BrokenTrack, ACurveLinkLeadingOutOfTheAssetsFolderIsRefused) {
    // The link's target is an exact copy of the good curve in a second temporary folder. Its
    // contents are valid, so the refusal can only come from where it lies.
    testing_support::TempDir outside;
    std::filesystem::copy_file(root() / "curves" / "test_track_01.f2.json",
                               outside.Path() / "elsewhere.json");
    // The original has to go first, since create_symlink fails when the link's path is already
    // taken.
    std::filesystem::remove(root() / "curves" / "test_track_01.f2.json");
    std::filesystem::create_symlink(outside.Path() / "elsewhere.json",
                                    root() / "curves" / "test_track_01.f2.json");
    engine::LogCapture log;
    EXPECT_FALSE(LoadTrack(root(), "test_track").has_value());
    // The message names the link inside the assets folder, the path the track asked for, and not
    // the file it leads to.
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Curve asset " + CurveFile("test_track_01.f2.json") +
                                                    ": lies outside the assets folder " + root().string()});
}

}  // namespace
