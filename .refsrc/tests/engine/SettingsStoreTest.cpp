/*
 * Checks a store that holds typed settings in memory and writes them to settings.json in a given
 * directory. Loading happens in the constructor, so the tests save through one instance and open
 * another on the same directory to see what really reached the disk, and a LogCapture meant to
 * catch load errors must exist before the store. The tests for bad files write settings.json by
 * hand first, then count logged errors and look for the original under a name that starts with
 * "settings.json.bad-". Each test works in temporary directories of its own, so no leftovers
 * affect these counts.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SettingsStoreTest, TypedValuesSurviveASaveAndReload) {
    testing_support::TempDir dir;
    {
        engine::SettingsStore s(dir.Path());
        s.SetInt("Control", 2);
        s.SetInt("Negative", -7);
        s.SetFloat("Volume", 0.1f);
        // The quote and the newline must be escaped in JSON, and the umlaut takes more than one
        // byte in UTF-8.
        s.SetString("Name", "häll\"o, \n");
        s.SetInt("Gone", 1);
        s.DeleteKey("Gone");
        ASSERT_TRUE(s.Save());
    }
    // A finished save leaves no temporary file next to the real one.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp"));
    engine::SettingsStore s(dir.Path());
    EXPECT_EQ(s.GetInt("Control"), 2);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    // Exact equality is intended: the written text must carry enough digits to give back the same
    // float.
    EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(s.GetString("Name"), "häll\"o, \n");
    EXPECT_FALSE(s.HasKey("Gone"));
    // Defaults: a missing key, or a key of another type.
    EXPECT_EQ(s.GetInt("Missing", 5), 5);
    // Types are not converted: "Volume" holds a float, so asking for an int yields the default 9,
    // not 0.
    EXPECT_EQ(s.GetInt("Volume", 9), 9);
    EXPECT_EQ(s.GetString("Control", "d"), "d");
    EXPECT_EQ(s.GetFloat("Name", 1.5f), 1.5f);
    // Setting another type replaces the value.
    s.SetString("Control", "x");
    EXPECT_EQ(s.GetInt("Control", -1), -1);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("Name"));
}

TEST(SettingsStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // In order: JSON cut off before its closing braces, an array instead of an object at the root,
    // text under "int", a number too large for an int, and bytes that are not valid UTF-8.
    const char* damaged[] = {"{\"int\": {\"A\": 1", "[1, 2]", "{\"int\": {\"A\": \"text\"}}",
                             "{\"int\": {\"A\": 99999999999}}", "\xff\xfe garbage"};
    for (const char* text : damaged) {
        testing_support::TempDir dir;
        std::ofstream(dir.Path() / "settings.json") << text;
        engine::LogCapture log;
        engine::SettingsStore s(dir.Path());
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u) << text;
        EXPECT_FALSE(s.HasKey("A"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json")) << text;
        int aside = 0;
        // A search with rfind limited to position 0 can match only at the start, which makes it a
        // prefix test. The rest of the name is left open.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1) << text;
        // The store works normally afterwards.
        s.SetInt("A", 3);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("A"), 3);
    }
}

std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) out.push_back(e.path());
    return out;
}

std::string Bytes(const std::filesystem::path& file) {
    // Binary mode prevents newline translation, so the result can be compared byte for byte with
    // what was written.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file with one value the store cannot hold keeps every other setting, and its bytes are kept
// aside before a save writes over them. Before, a float beyond the float range loaded as infinity,
// was saved as null, and the next start threw the whole store away.
TEST(SettingsStoreTest, AValueItCannotHoldCostsOnlyThatValue) {
    // Each "Volume" fails in its own way: 1e39 is above the largest float, about 3.4e38; -1e300
    // fits a double but not a float; the next is 2^64 - 1; -3000000000 lies below the int minimum
    // of -2147483648; 1.5 is not whole; null is not a string. "CameraIndex" is valid in all of
    // them and must survive.
    const char* files[] = {
        R"({"int": {"CameraIndex": 2}, "float": {"Volume": 1e39}})",
        R"({"int": {"CameraIndex": 2}, "float": {"Volume": -1e300}})",
        R"({"int": {"CameraIndex": 2, "Volume": 18446744073709551615}})",
        R"({"int": {"CameraIndex": 2, "Volume": -3000000000}})",
        R"({"int": {"CameraIndex": 2, "Volume": 1.5}})",
        R"({"int": {"CameraIndex": 2}, "string": {"Volume": null}})",
    };
    for (const char* text : files) {
        testing_support::TempDir dir;
        std::ofstream(dir.Path() / "settings.json") << text;
        engine::LogCapture log;
        {
            engine::SettingsStore s(dir.Path());
            EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u) << text;
            EXPECT_EQ(s.GetInt("CameraIndex"), 2) << text;
            EXPECT_FALSE(s.HasKey("Volume")) << text;
            ASSERT_TRUE(s.Save());
        }
        const auto aside = KeptAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(Bytes(aside[0]), text);
        engine::SettingsStore again(dir.Path());
        EXPECT_EQ(again.GetInt("CameraIndex"), 2) << text;
        // The same capture is still running, so a count that stays at 1 means the second load
        // logged nothing.
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u) << "the saved store reads back: " << text;
    }
}

TEST(SettingsStoreTest, WhatItWritesAlwaysReadsBack) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    {
        engine::SettingsStore s(dir.Path());
        s.SetFloat("Volume", 0.5f);
        // Infinity and NaN have no JSON number form. Each of the three attempts logs one error and
        // leaves the earlier 0.5 in place.
        for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()})
            s.SetFloat("Volume", bad);
        s.SetFloat("Huge", std::numeric_limits<float>::max());
        // The subnormal value closest to zero on the negative side: it would come back as zero if
        // the text or the parser lost precision.
        s.SetFloat("Tiny", -std::numeric_limits<float>::denorm_min());
        s.SetInt("Min", std::numeric_limits<int>::min());
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 3u);
        EXPECT_EQ(s.GetFloat("Volume"), 0.5f);
        ASSERT_TRUE(s.Save());
    }
    engine::SettingsStore s(dir.Path());
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 3u);
    EXPECT_EQ(s.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(s.GetFloat("Huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(s.GetFloat("Tiny"), -std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_TRUE(KeptAside(dir.Path()).empty());
}

// A store the game cannot read at all starts empty, but the first save must not destroy it.
TEST(SettingsStoreTest, AnUnreadableOrOversizedFileIsKeptAsideBeforeTheFirstSave) {
    {
        testing_support::TempDir dir;
        std::string big = R"({"string": {"Pad": ")";
        // The padding alone is as long as the limit, so the surrounding JSON pushes the file over
        // it. The text is otherwise valid, which leaves its size as the only reason to refuse it.
        big.append(engine::SettingsStore::kMaxFileBytes, 'x');
        big += R"("}})";
        std::ofstream(dir.Path() / "settings.json", std::ios::binary) << big;
        engine::LogCapture log;
        engine::SettingsStore s(dir.Path());
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
        s.SetInt("A", 1);
        ASSERT_TRUE(s.Save());
        const auto aside = KeptAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // The full size shows that the file was set aside whole, not cut at the limit.
        EXPECT_EQ(std::filesystem::file_size(aside[0]), big.size());
        EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("A"), 1);
    }
    {
        // A directory where the file should be cannot be read, whoever runs the game.
        testing_support::TempDir dir;
        // The child makes the directory non-empty, so finding "inside" again later proves that its
        // contents moved along with it.
        std::filesystem::create_directories(dir.Path() / "settings.json" / "inside");
        engine::LogCapture log;
        engine::SettingsStore s(dir.Path());
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
        s.SetInt("A", 1);
        ASSERT_TRUE(s.Save());
        const auto aside = KeptAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(aside[0] / "inside"));
        EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("A"), 1);
    }
}

TEST(SettingsStoreTest, SavingWithoutADirectoryOrIntoABlockedOneFails) {
    engine::LogCapture log;
    // Without a directory the store works in memory only: Save reports failure, yet the values
    // stay readable.
    engine::SettingsStore memoryOnly;
    memoryOnly.SetInt("A", 1);
    EXPECT_FALSE(memoryOnly.Save());
    EXPECT_EQ(memoryOnly.GetInt("A"), 1);

    testing_support::TempDir dir;
    // A regular file stands where a parent directory is needed, so "sub" cannot be created beneath
    // it.
    std::ofstream(dir.Path() / "file") << "x";
    engine::SettingsStore blocked(dir.Path() / "file" / "sub");
    blocked.SetInt("A", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 2u);
}

TEST(SettingsStoreTest, TheDefaultStoreIsRepointedAtADirectory) {
    testing_support::TempDir dir;
    // Default returns one shared store, so the directory and values set here stay with it for
    // later calls.
    engine::SettingsStore::Default().SetDirectory(dir.Path());
    engine::SettingsStore::Default().SetInt("Quality", 2);
    ASSERT_TRUE(engine::SettingsStore::Default().Save());
    EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("Quality"), 2);
    engine::SettingsStore::Default().SetDirectory(dir.Path());
    EXPECT_EQ(engine::SettingsStore::Default().GetInt("Quality"), 2);
}

}  // namespace
