/*
 * Checks the JSON form of a profile in both directions. Dumping a live profile must give what
 * saving it to bytes, reading those back and converting the result gives, and reading JSON must
 * change only the fields it names. Fakes for loot, events and goals supply the state that a save
 * takes from running features instead of the profile.
 */
#include "saves/ProfileJson.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "saves/SaveFile.h"
#include "tests/saves/TestSeams.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;
using testing_support::FakeEvents;
using testing_support::FakeGoals;
using testing_support::FakeLoot;

namespace {

// Holds the fakes for as long as a test runs, because the seams keep only pointers to them.
class ProfileJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        loot.state = {2, {{5, {1, 2}}, {7, {}}}};
        events.slots = {ProfileTrackEvent{1, 2, 3, 4, 0x21}, ProfileTrackEvent{},
                        ProfileTrackEvent{6, 7, 8, 9, 1}};
        goals.targets = {{11, 700}, {22, 800}};  // 33 is no longer in the library
        SaveSeams::Current().LootTable = &loot;
        SaveSeams::Current().RaceEvents = &events;
        SaveSeams::Current().DailyGoals = &goals;
    }

    engine::Engine engine;
    FakeLoot loot;
    FakeEvents events;
    FakeGoals goals;
};

// The game's dump is what its next save stores: the features' current state (goal targets, loot,
// event slots), not what the profile read last.
TEST_F(ProfileJsonTest, ALiveProfileDumpsAsItsSavedFileReadsBack) {
    auto live = testing_support::RichProfile();
    // Goal 11 has a target in the library, so 700 wins over the file's 1. Goal 33 has none there,
    // so the file's 900 is kept.
    live->DailyTasks.FileTargets = {{11, 1}, {33, 900}};
    live->SavedAt = 1'700'000'000;
    live->InitialMainMenuScreen = 2;
    live->LastCategoryId = 3;
    live->FocusTrack = 7;
    live->FocusCategory = 3;
    nlohmann::ordered_json dump;
    std::string error;
    ASSERT_TRUE(ProfileJson::Dump(*live, dump, error)) << error;

    const std::vector<std::uint8_t> bytes = SaveFile::ToBytes(*live);
    ASSERT_FALSE(bytes.empty());
    ProfileJson::FileContents file;
    ASSERT_TRUE(SaveFile::ReadFromBytes(bytes, file.Profile));
    // Reading from bytes fills only the profile here, so the loot is copied from the fake that was
    // saved.
    file.Loot = loot.state;
    nlohmann::ordered_json saved = ProfileJson::ToJson(file);
    saved["SavedAt"] = live->SavedAt;  // the header of the file last read, not of this save
    saved["RunTime"] = {
        {"InitialMainMenuScreen", 2}, {"LastCategoryId", 3}, {"FocusTrack", 7}, {"FocusCategory", 3}};
    EXPECT_EQ(dump, saved);
    EXPECT_EQ(dump["DailyTasks"]["Tasks"][0]["Target"], 700);
    EXPECT_EQ(dump["DailyTasks"]["Tasks"][2]["Target"], 900);
    // The event comes from the third slot of the fake, whose first value is 6.
    EXPECT_EQ(dump["NextEvent"]["EventId"], 6);
}

TEST_F(ProfileJsonTest, ReadingSkipsRunTimeAndKeepsWhatTheJsonLeavesOut) {
    ProfileJson::FileContents file;
    // Fills in a new profile's values first, so that the fields missing from the JSON have
    // something to keep.
    ProfileJson::StartNew(file.Profile);
    const Guid id = file.Profile.PlayerId;
    const auto json = nlohmann::json::parse(
        R"({"Coins": 250, "Trophies": {"4": {"Gold": true}}, "RunTime": {"InitialMainMenuScreen": 2}})");
    std::string error;
    ASSERT_TRUE(ProfileJson::FromJson(json, file, error)) << error;
    const Profile& p = file.Profile;
    EXPECT_EQ(p.Coins, 250u);
    EXPECT_TRUE(p.Trophies.at(4).Gold);
    // The entry for track 4 is created by the read, and medals the JSON doesn't name stay false.
    EXPECT_FALSE(p.Trophies.at(4).Bronze);
    EXPECT_EQ(p.Tires, ProfileJson::kNewProfileTires);
    EXPECT_EQ(p.LastCarId, 65535);
    EXPECT_FALSE(id.IsEmpty());
    EXPECT_EQ(p.PlayerId, id);
    EXPECT_EQ(p.InitialMainMenuScreen, 0);  // run-time state is never installed
}

}  // namespace
