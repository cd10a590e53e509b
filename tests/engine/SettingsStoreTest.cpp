#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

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
        s.SetString("Name", "häll\"o, \n");
        s.SetInt("Gone", 1);
        s.DeleteKey("Gone");
        ASSERT_TRUE(s.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp"));
    engine::SettingsStore s(dir.Path());
    EXPECT_EQ(s.GetInt("Control"), 2);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(s.GetString("Name"), "häll\"o, \n");
    EXPECT_FALSE(s.HasKey("Gone"));
    // Defaults: a missing key, or a key of another type.
    EXPECT_EQ(s.GetInt("Missing", 5), 5);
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
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1) << text;
        // The store works normally afterwards.
        s.SetInt("A", 3);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("A"), 3);
    }
}

TEST(SettingsStoreTest, SavingWithoutADirectoryOrIntoABlockedOneFails) {
    engine::LogCapture log;
    engine::SettingsStore memoryOnly;
    memoryOnly.SetInt("A", 1);
    EXPECT_FALSE(memoryOnly.Save());
    EXPECT_EQ(memoryOnly.GetInt("A"), 1);

    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    engine::SettingsStore blocked(dir.Path() / "file" / "sub");
    blocked.SetInt("A", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 2u);
}

TEST(SettingsStoreTest, TheDefaultStoreIsRepointedAtADirectory) {
    testing_support::TempDir dir;
    engine::SettingsStore::Default().SetDirectory(dir.Path());
    engine::SettingsStore::Default().SetInt("Quality", 2);
    ASSERT_TRUE(engine::SettingsStore::Default().Save());
    EXPECT_EQ(engine::SettingsStore(dir.Path()).GetInt("Quality"), 2);
    engine::SettingsStore::Default().SetDirectory(dir.Path());
    EXPECT_EQ(engine::SettingsStore::Default().GetInt("Quality"), 2);
}

}  // namespace
