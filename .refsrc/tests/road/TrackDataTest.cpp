// Track assets as the menus and the race look them up: fields by name or number, values outside
// their ranges refused field by field, and lookups by id and by scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "road/TrackData.h"
#include "tests/support/TempDir.h"

using Orrindale::Kestova::TrackData;
using Orrindale::Kestova::TrackMode;

namespace {

// Gives each test its own asset folder and engine. Tests write JSON files there first and then
// load them by path or look them up by field.
class TrackDataAssets : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "TrackData");
        engine::Resources::SetRoot(dir.Path());
    }
    // Drops the loaded assets so that a track from one test cannot answer a lookup in the next.
    void TearDown() override { engine::Resources::UnloadAll(); }

    // The body is the inside of a JSON object without braces. It follows the type entry and its
    // comma, so it needs at least one field to stay valid JSON.
    void Write(const std::string& name, const std::string& body) {
        std::ofstream(dir.Path() / "TrackData" / (name + ".json"))
            << R"({"type": "Orrindale::Kestova::TrackData", )" << body << "}";
    }

    testing_support::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder still exists.
    engine::Engine engine;
};

TEST_F(TrackDataAssets, ReadsEveryFieldAndChainsThePreviousTrack) {
    Write("first", R"("Id": 1, "Scene": "first_scene", "IsFree": true)");
    Write("second", R"("Id": 7, "Name": "Second", "Scene": "second_scene", "Multiplier": 1.5,
        "Mode": "GoldenGates", "Shadows": false, "TrafficDensity": "High", "PreviousTrack": "TrackData/first",
        "IsCustomRaceTrack": true, "OnlyByAdvert": true, "CustomRaceCost": 4000000000,
        "BronzeTrophyScore": 10, "BronzeTrophyReward": 11, "SilverTrophyScore": 20,
        "SilverTrophyReward": 21, "GoldTrophyScore": 30, "GoldTrophyReward": 31)");
    TrackData* second = engine::Resources::Load<TrackData>("TrackData/second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Id, 7);
    EXPECT_EQ(second->Name, "Second");
    EXPECT_FLOAT_EQ(second->Multiplier, 1.5f);
    EXPECT_EQ(second->Mode, TrackMode::GoldenGates);
    EXPECT_FALSE(second->Shadows);
    EXPECT_EQ(second->TrafficDensity, MaxTrafficCars::High);
    ASSERT_TRUE(second->PreviousTrack);
    EXPECT_EQ(second->PreviousTrack->Scene, "first_scene");
    EXPECT_TRUE(second->OnlyByAdvert);
    // Above the signed 32-bit maximum of 2147483647, so this holds only if the cost is read as
    // unsigned.
    EXPECT_EQ(second->CustomRaceCost, 4000000000u);
    EXPECT_EQ(second->GoldTrophyReward, 31u);
    // The file names neither reference, and a reference left out stays empty.
    EXPECT_EQ(second->Category.asset(), nullptr);
    EXPECT_EQ(second->Multipliers.asset(), nullptr);
}

TEST_F(TrackDataAssets, EnumerationsTakeNamesOrNumbersAndRefuseTheRest) {
    struct Case {
        const char* field;
        const char* value;
        // Both enumerations are checked in every case. The field a case does not write must stay
        // at its default, Standard or Medium, and so must a field whose value is refused.
        TrackMode mode;
        MaxTrafficCars traffic;
        bool refused;
    };
    // A number has to match an enumerator exactly. Being below the largest is not enough, as 3
    // shows, and 2.5 is refused rather than rounded to a neighbour.
    const Case cases[] = {
        {"Mode", "\"LongDrift\"", TrackMode::LongDrift, MaxTrafficCars::Medium, false},
        {"Mode", "5", TrackMode::SilverGates, MaxTrafficCars::Medium, false},
        {"Mode", "0", TrackMode::Standard, MaxTrafficCars::Medium, true},  // no mode has 0
        {"Mode", "\"longdrift\"", TrackMode::Standard, MaxTrafficCars::Medium, true},
        {"TrafficDensity", "\"None\"", TrackMode::Standard, MaxTrafficCars::None, false},
        {"TrafficDensity", "5", TrackMode::Standard, MaxTrafficCars::High, false},
        {"TrafficDensity", "3", TrackMode::Standard, MaxTrafficCars::Medium, true},  // High is 5
        {"TrafficDensity", "10", TrackMode::Standard, MaxTrafficCars::Medium, true},
        {"TrafficDensity", "2.5", TrackMode::Standard, MaxTrafficCars::Medium, true},
    };
    // Numbers the files case0, case1 and so on, so each case loads its own asset and not one
    // loaded earlier under the same path.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(n++);
        Write(name, std::string("\"") + c.field + "\": " + c.value);
        // A fresh capture for each case, opened before the load, so an error logged by an earlier
        // case cannot count for this one.
        engine::LogCapture log;
        TrackData* track = engine::Resources::Load<TrackData>("TrackData/" + name);
        // A refused field does not fail the load; the track still arrives with its other fields.
        ASSERT_NE(track, nullptr) << c.field << " " << c.value;
        EXPECT_EQ(track->Mode, c.mode) << c.field << " " << c.value;
        EXPECT_EQ(track->TrafficDensity, c.traffic) << c.field << " " << c.value;
        EXPECT_EQ(!log.Messages(engine::LogType::Error).empty(), c.refused) << c.field << " " << c.value;
    }
}

TEST_F(TrackDataAssets, OutOfRangeNumbersKeepTheirDefaults) {
    // The profile keeps a track's id in 16 bits; a negative multiplier would pay negative coins.
    Write("wide", R"("Id": 70000, "Multiplier": -1, "CustomRaceCost": -5, "Scene": "wide")");
    engine::LogCapture log;
    TrackData* track = engine::Resources::Load<TrackData>("TrackData/wide");
    ASSERT_NE(track, nullptr);
    // The default, not the 4464 that 70000 would become if cut to 16 bits.
    EXPECT_EQ(track->Id, 0);
    EXPECT_FLOAT_EQ(track->Multiplier, 1.0f);
    EXPECT_EQ(track->CustomRaceCost, 0u);
    EXPECT_EQ(track->Scene, "wide");
    // One error for each refused field: Id, Multiplier and CustomRaceCost. Scene is valid and adds
    // none.
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 3u);
}

// Tracks a and c share id 3, and a must win. Nothing is loaded beforehand, so the lookups have to
// find the files themselves. An unknown id or scene gives null.
TEST_F(TrackDataAssets, FindsTheFirstTrackByIdAndByScene) {
    Write("a", R"("Id": 3, "Scene": "alpha")");
    Write("b", R"("Id": 4, "Scene": "beta")");
    Write("c", R"("Id": 3, "Scene": "gamma")");
    ASSERT_NE(TrackData::FindById(3), nullptr);
    EXPECT_EQ(TrackData::FindById(3)->Scene, "alpha");
    EXPECT_EQ(TrackData::FindByScene("beta")->Id, 4);
    EXPECT_EQ(TrackData::FindById(9), nullptr);
    EXPECT_EQ(TrackData::FindByScene("delta"), nullptr);
}

}  // namespace
