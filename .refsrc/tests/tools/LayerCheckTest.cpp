/*
 * Builds small source trees in a temporary folder and checks the findings CheckLayers returns for
 * them against a list of targets, their folders and their links. A finding is either an include
 * that the links do not cover or a link that no include uses, so a tree meant to pass has to use
 * the links it declares. The expected lists are compared whole, which makes an extra finding fail
 * a test just as a missing one does. The last test covers ReadManifest, which reads such a target
 * list from tab-separated text.
 */
#include "tools/layers/LayerCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

using Orrindale::Kestova::Layers::CheckLayers;
using Orrindale::Kestova::Layers::ReadManifest;
using Orrindale::Kestova::Layers::Target;

namespace {

// A small tree in the shape of the game's: engine at the bottom, core on it, car on core, race on
// car (but not on core: links are not followed).
const std::vector<Target> kTargets{
    {"kestova_engine", "engine", {}},
    {"kestova_core", "core", {"kestova_engine"}},
    {"kestova_car", "car", {"kestova_core", "kestova_engine"}},
    {"kestova_race", "race", {"kestova_car", "kestova_engine"}},
};

// Holds one temporary tree per test: googletest constructs a new fixture object for each, and so a
// new TempDir.
class LayerCheckTest : public testing::Test {
protected:
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = dir_.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        // Opening the stream truncates the file, so a second Write to the same path replaces it.
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before Check reads it.
        std::ofstream(file) << text;
    }
    // The headers every fixture file may name.
    void WriteHeaders() {
        // These headers also use up the links of core and car: core includes engine, and car
        // includes engine and core. Without those includes the checks would report unused links
        // there. Nothing is written to race/, so the tests decide what it contains.
        Write("engine/core/Log.h", "#pragma once\n");
        Write("core/balance/C.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
        Write("car/Car.h", "#pragma once\n#include \"engine/core/Log.h\"\n#include \"core/balance/C.h\"\n");
        Write("docs/Notes.h", "#pragma once\n");
    }
    std::vector<std::string> Check(const std::vector<Target>& targets = kTargets) {
        return CheckLayers(dir_.Path(), targets);
    }

    testing_support::TempDir dir_;
};

TEST_F(LayerCheckTest, AnUpwardIncludeInTheEngineIsReportedWithItsFileAndLine) {
    WriteHeaders();
    Write("engine/core/Log.cpp", "#include \"engine/core/Log.h\"\n\n#include \"core/balance/C.h\"\n");
    // Uses both links of kestova_race, so that the upward include remains the single finding.
    Write("race/Race.cpp", "#include \"car/Car.h\"\n#include \"engine/core/Log.h\"\n");
    EXPECT_EQ(Check(),
              (std::vector<std::string>{
                  "engine/core/Log.cpp:3: engine/ includes core/ (core/balance/C.h) but kestova_engine "
                  "does not link kestova_core"}));
}

TEST_F(LayerCheckTest, EachKindOfIncludeFromARaceFile) {
    struct Case {
        const char* line;
        const char* finding;  // empty: allowed
    };
    const Case cases[] = {
        {"#include \"race/Other.h\"", ""},              // own folder
        {"#include \"Other.h\"", ""},                   // beside the file
        {"#include \"car/Car.h\"", ""},                 // linked directly
        {"#  include   \"car/Car.h\"  // spaced", ""},  // spelling of the directive
        {"#include <vector>", ""},                      // system header
        {"#include \"imgui.h\"", ""},                   // library header, not in the tree
        {"#include \"race/Missing.h\"", ""},            // no such file: the compiler says so
        {"#include \"core/balance/C.h\"",               // only through car: not enough
         "race/Race.cpp:1: race/ includes core/ (core/balance/C.h) but kestova_race does not link "
         "kestova_core"},
        {"#include \"../core/balance/C.h\"",  // relative, climbing out of the folder
         "race/Race.cpp:1: race/ includes core/ (../core/balance/C.h) but kestova_race does not link "
         "kestova_core"},
        {"#include <core/balance/C.h>",  // angle brackets from the root
         "race/Race.cpp:1: race/ includes core/ (core/balance/C.h) but kestova_race does not link "
         "kestova_core"},
        {"#include \"docs/Notes.h\"",  // a folder no target builds
         "race/Race.cpp:1: race/ includes docs/Notes.h, which no target's folder holds"},
    };
    WriteHeaders();
    // The target of the first two cases, which name it once from the root and once relative to the
    // including file.
    Write("race/Other.h", "#pragma once\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write("race/Race.cpp",
              std::string(c.line) + "\n#include \"car/Car.h\"\n#include \"engine/core/Log.h\"\n");
        // An empty finding starts with the terminating zero, so the test is false and an empty
        // list is expected.
        const std::vector<std::string> expected =
            *c.finding ? std::vector<std::string>{c.finding} : std::vector<std::string>{};
        EXPECT_EQ(Check(), expected);
    }
}

TEST_F(LayerCheckTest, ALinkNothingIncludesIsReported) {
    WriteHeaders();
    // Uses the engine link and leaves the one to kestova_car unused.
    Write("race/Race.cpp", "#include \"engine/core/Log.h\"\n");
    EXPECT_EQ(Check(), (std::vector<std::string>{"race/: kestova_race links kestova_car but nothing in race/ "
                                                 "includes car/"}));

    // A folder without sources (a library still to be written) declares its links freely.
    std::filesystem::remove_all(dir_.Path() / "race");
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayerCheckTest, ANestedFolderKeepsItsOwnFilesAndLinks) {
    // The outer folder links the engine but not core, and the nested one links core but not the
    // engine. Mixing up their files or links would therefore show in one of the two checks.
    const std::vector<Target> targets{
        {"kestova_engine", "engine", {}},
        {"kestova_core", "core", {"kestova_engine"}},
        {"kestova_tool", "tools", {"kestova_engine"}},
        {"kestova_authoring", "tools/authoring", {"kestova_core"}},
    };
    WriteHeaders();
    Write("tools/Tool.cpp", "#include \"engine/core/Log.h\"\n");
    Write("tools/authoring/Author.cpp", "#include \"core/balance/C.h\"\n");
    // If Author.cpp counted as a file of tools/, its include of core/ would be reported here, as
    // kestova_tool has no such link.
    EXPECT_TRUE(Check(targets).empty());

    Write("tools/authoring/Author.cpp", "#include \"core/balance/C.h\"\n#include \"engine/core/Log.h\"\n");
    EXPECT_EQ(Check(targets), (std::vector<std::string>{
                                  "tools/authoring/Author.cpp:2: tools/authoring/ includes engine/ "
                                  "(engine/core/Log.h) but kestova_authoring does not link kestova_engine"}));
}

TEST_F(LayerCheckTest, TargetsSharingAFolderShareTheirLinks) {
    // bench/ belongs to two targets, and the links of both count for it together: engine and core.
    const std::vector<Target> targets{
        {"kestova_engine", "engine", {}},
        {"kestova_core", "core", {"kestova_engine"}},
        {"kestova_car", "car", {"kestova_core", "kestova_engine"}},
        {"bench_a", "bench", {"kestova_engine"}},
        {"bench_b", "bench", {"kestova_core", "kestova_engine"}},
    };
    WriteHeaders();
    Write("bench/a.cpp", "#include \"engine/core/Log.h\"\n");
    // The include of core/ is covered by bench_b, although bench_a does not link it. The one of
    // car/ is covered by neither, so the message speaks of the folder's targets and names no
    // single one.
    Write("bench/b.cpp", "#include \"core/balance/C.h\"\n#include \"car/Car.h\"\n");
    EXPECT_EQ(Check(targets),
              (std::vector<std::string>{"bench/b.cpp:2: bench/ includes car/ (car/Car.h) but no "
                                        "target of bench/ links kestova_car"}));
}

TEST(LayerManifestTest, ReadsTargetsAndRefusesMalformedLines) {
    // Covers what the reader has to tolerate: a comment line, an empty list of links, a slash
    // after the folder, a blank line and a Windows line ending. The slash and the carriage return
    // must not end up in the folder or in the last link.
    std::istringstream good(
        "# name\tfolder\tlinks\n"
        "kestova_engine\tengine\t\n"
        "kestova_core\tcore/\tkestova_engine\n"
        "\n"
        "kestova_car\tcar\tkestova_core;kestova_engine\r\n");
    std::string error;
    const auto targets = ReadManifest(good, error);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(targets) << error;
    ASSERT_EQ(targets->size(), 3u);
    EXPECT_EQ((*targets)[0].links, std::vector<std::string>{});
    EXPECT_EQ((*targets)[1].folder, "core");
    EXPECT_EQ((*targets)[2].links, (std::vector<std::string>{"kestova_core", "kestova_engine"}));

    const std::pair<const char*, const char*> bad[] = {
        {"kestova_engine\n", "line 1: expected NAME<tab>FOLDER<tab>LINKS"},
        {"ok\tengine\n\tcore\t\n", "line 2: expected NAME<tab>FOLDER<tab>LINKS"},
        {"a\tb\tc\td\n", "line 1: expected NAME<tab>FOLDER<tab>LINKS"},
        {"a\t../outside\t\n", "line 1: folder '../outside' is not a folder inside the repository"},
        {"a\t/abs\t\n", "line 1: folder '/abs' is not a folder inside the repository"},
        {"a\t.\t\n", "line 1: folder '.' is not a folder inside the repository"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        // Clears the message of the case before, which could otherwise satisfy the comparison
        // below.
        error.clear();
        EXPECT_FALSE(ReadManifest(in, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
