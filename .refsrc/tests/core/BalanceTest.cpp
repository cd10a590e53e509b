/*
 * Checks the balance data the game reads, both through the B accessors and through settings assets
 * loaded directly. The fixture captures the log, points the resource root at test data and unloads
 * everything after each test, so a test that wants the game's own assets switches the root before
 * its first load. Log lines are checked along with values, because missing or out-of-range data is
 * reported there while loading carries on. Other tests pin the defaults, the platform's frame rate
 * and the collision clip table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MaskExtentions.h"
#include "core/balance/B.h"
#include "core/balance/C.h"
#include "core/balance/DriftRegimeSettings.h"
#include "core/balance/MultiplierSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

// The log is declared before the engine, so it is capturing before the engine starts and outlives
// it. TearDown runs before either member is destroyed, which means resources are unloaded while
// the engine still exists.
struct BalanceTest : ::testing::Test {
    LogCapture log;
    Engine engine;  // the platform is the engine's
    void SetUp() override { Resources::SetRoot(std::string(KESTOVA_TEST_DATA_DIR) + "/resources"); }
    void TearDown() override { Resources::UnloadAll(); }
    // Uses another resource name than B does, so the tests on this asset do not go through B. The
    // result is null when loading fails, and callers assert on it first.
    GameBalance::Settings* TestSettings() {
        return Resources::Load<GameBalance::Settings>("Balance/Settings");
    }
};

}  // namespace

TEST_F(BalanceTest, TheGamesSettingsAssetLoadsThroughB) {
    // Replaces the root set by the fixture. It must come before the first call to B, which loads
    // the asset.
    Resources::SetRoot(KESTOVA_ASSETS_DIR);
    GameBalance::GameSettings* game = B::GameSettings();
    ASSERT_NE(game, nullptr);
    GameBalance::DriftRegimeSettings* drift = game->DriftRegimeSettings();
    ASSERT_NE(drift, nullptr);
    ASSERT_NE(drift->DefaultMultiplierSettings(), nullptr);
    ASSERT_NE(drift->DefaultDriftDifficultySettings(), nullptr);
    // One multiplier threshold per step up to the highest multiplier.
    EXPECT_EQ(drift->DefaultMultiplierSettings()->Length(), drift->MaxMultiplier() - 1);
    ASSERT_NE(B::GraphicsSettings(), nullptr);
    EXPECT_GT(B::GraphicsSettings()->TargetFPS(), 0);
    ASSERT_NE(B::LayerSettings(), nullptr);
    EXPECT_TRUE(Orrindale::MaskExtentions::LayerInMask(B::LayerSettings()->BrakingGroundMask(), 9));
    ASSERT_NE(B::SoundSettings(), nullptr);
    ASSERT_NE(B::ResourcesSettings(), nullptr);
    EXPECT_FALSE(B::ResourcesSettings()->LoadingScreenUI().empty());
    // The regime lists the car definitions, whose class lives in the car layer above this one: here
    // each of them is an unknown type, and nothing else is reported.
    for (const LogEntry& entry : log.Entries())
        EXPECT_TRUE(entry.message.starts_with("Resource \"cars/") &&
                    entry.message.find("names an unknown type") != std::string::npos)
            << entry.message;
    // Loaded once: every branch comes from the same asset.
    EXPECT_EQ(B::GameSettings(), game);
    // Loading the asset by name must give the very same regime object, which shows that B shares
    // the resource cache and holds no copy.
    EXPECT_EQ(Resources::Load<GameBalance::Settings>("Settings")->GameSettings().DriftRegimeSettings(),
              drift);
}

TEST_F(BalanceTest, WithoutTheSettingsAssetEveryBranchIsMissing) {
    // The fixture's root has no asset of the name B asks for. Each branch must then come back
    // null, with the cause in the log.
    EXPECT_EQ(B::GameSettings(), nullptr);
    EXPECT_EQ(B::GraphicsSettings(), nullptr);
    EXPECT_EQ(B::SoundSettings(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resource \"Settings\" was not found."));
}

TEST_F(BalanceTest, NewRecordsHoldTheirDefaults) {
    GameBalance::DriftRegimeSettings drift;
    // Kept in the same order as the expected values below. A field added to one list has to be
    // added at the same place in the other; the index printed on failure tells which pair differs.
    const float floats[] = {drift.m_SteerAngleChangeSpeed,
                            drift.m_MinSpeedForSteerHelp,
                            drift.m_HelpSteerPower,
                            drift.m_AngularVelocityHelpPower,
                            drift.m_MaxAngularVelocityHelpAngle,
                            drift.m_AngularVelucityInMaxAngle,
                            drift.m_AngularVelucityInMinAngle,
                            drift.m_WaitDriftTime,
                            drift.m_MinAngle,
                            drift.m_MaxAngle,
                            drift.m_MinSpeed,
                            drift.m_ScorePerMeter};
    const float expected[] = {1, 20, 0.8f, 0.1f, 90, 0.5f, 4, 1, 10, 90, 20, 100};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_FLOAT_EQ(floats[i], expected[i]) << i;
    EXPECT_EQ(drift.m_MaxMultiplier, 5);
    EXPECT_TRUE(drift.CarsForThisRegime().empty());
    EXPECT_EQ(drift.DefaultMultiplierSettings(), nullptr);
    EXPECT_EQ(drift.DefaultDriftDifficultySettings(), nullptr);
    EXPECT_FLOAT_EQ(GameBalance::DriftDifficultySettings().WaitEndDriftTime, 1.0f);
    GameBalance::GraphicsSettings graphics;
    EXPECT_EQ(graphics.m_TargetFPSStandalone, 60);
    EXPECT_EQ(graphics.m_TargetFPSMobile, 60);
    EXPECT_FLOAT_EQ(graphics.TrailOffsetY(), 0.05f);
    // The same conversion factor is defined in two places, and the two have to agree.
    EXPECT_FLOAT_EQ(B::SpeedInHourMultiplier, C::KPHMult);
}

TEST_F(BalanceTest, TargetFPSFollowsThePlatform) {
    GameBalance::Settings* s = TestSettings();
    ASSERT_NE(s, nullptr);
    // No platform has been set yet, so this is the standalone rate. The later calls use the same
    // loaded asset, which shows that the rate is picked on each call and not at load time.
    EXPECT_EQ(s->GraphicsSettings().TargetFPS(), 144);
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(s->GraphicsSettings().TargetFPS(), 30);
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(s->GraphicsSettings().TargetFPS(), 30);
}

TEST_F(BalanceTest, CollisionClipsComeFromATableBuiltOnce) {
    GameBalance::Settings* s = TestSettings();
    ASSERT_NE(s, nullptr);
    const GameBalance::SoundSettings& sound = s->SoundSettings();
    // Drops what loading reported, so that the log compared at the end holds only what the lookups
    // add.
    log.Clear();
    const std::string* gravel = sound.GetAudioClipCollision(9);
    ASSERT_NE(gravel, nullptr);
    EXPECT_EQ(*gravel, "Gravel");  // the first entry of a layer listed twice
    ASSERT_NE(sound.GetAudioClipCollision(12), nullptr);
    EXPECT_EQ(*sound.GetAudioClipCollision(12), "Metal");
    EXPECT_EQ(sound.GetAudioClipCollision(4), nullptr);  // listed without a clip
    EXPECT_EQ(sound.GetAudioClipCollision(0), nullptr);
    // Five lookups leave a single duplicate report. If the table were built again on each call,
    // the line would appear five times. The spelling is that of the message itself.
    EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{"Doble layer: 9"}));
}

TEST_F(BalanceTest, MasksAndMissingReferences) {
    GameBalance::Settings* s = TestSettings();
    ASSERT_NE(s, nullptr);
    // The value 256 is bit 8 alone, so the road is layer 8. Braking ground has bits 9 and 12,
    // which makes 4608.
    EXPECT_EQ(s->LayerSettings().RoadMask(), 256);
    EXPECT_EQ(s->LayerSettings().BrakingGroundMask(), (1 << 9) | (1 << 12));
    // A car that is not there yet, or a missing default, is reported and left out.
    GameBalance::DriftRegimeSettings* drift = s->GameSettings().DriftRegimeSettings();
    ASSERT_NE(drift, nullptr);
    EXPECT_FLOAT_EQ(drift->MinAngle(), 15.0f);
    EXPECT_FLOAT_EQ(drift->MaxAngle(), 90.0f);
    // The missing car is dropped from the list, not kept as a null entry, so code that walks the
    // list need not expect gaps.
    EXPECT_TRUE(drift->CarsForThisRegime().empty());
    EXPECT_EQ(drift->DefaultMultiplierSettings(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resource \"cars/NotYetAuthored\" was not found."));
    EXPECT_TRUE(log.Contains(LogType::Error, "Resource \"Balance/Missing\" was not found."));
}

// Out-of-range and non-integer numbers in the balance assets keep the field's default, each with
// one line naming the field and its range; the rest of the asset still loads.
TEST_F(BalanceTest, NumbersOutsideTheirRangesKeepTheirDefaultsWithOneLineEach) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The messages show the rejected value as the JSON library prints it, which is why 1e30
    // appears as 1e+30 but 1e9 as 1000000000.0, and text keeps its quotes. The value kept follows
    // in plain form.
    const Case cases[] = {
        {R"({"m_MaxMultiplier": 1e30})",
         "m_MaxMultiplier: 1e+30 is not a whole number from 1 to 100; keeping 5"},
        {R"({"m_MaxMultiplier": 0})", "m_MaxMultiplier: 0 is not a whole number from 1 to 100; keeping 5"},
        {R"({"m_MinAngle": -1})", "m_MinAngle: -1 is not a number from 0 to 180; keeping 10"},
        {R"({"m_MaxAngle": 1e300})", "m_MaxAngle: 1e+300 is not a number from 0 to 180; keeping 90"},
        {R"({"m_ScorePerMeter": "lots"})",
         "m_ScorePerMeter: \"lots\" is not a number from 0 to 1000000; keeping 100"},
        {R"({"m_WaitDriftTime": 1e9})",
         "m_WaitDriftTime: 1000000000.0 is not a number from 0 to 60; keeping 1"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // A new record for each case, so that the value kept is the default and not a leftover
        // from the case before.
        GameBalance::DriftRegimeSettings drift;
        drift.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{c.error}) << c.json;
        // All three fields are checked in every case, so a rejected number must not disturb its
        // neighbours either.
        EXPECT_EQ(drift.MaxMultiplier(), 5) << c.json;
        EXPECT_EQ(drift.MinAngle(), 10.0f) << c.json;
        EXPECT_EQ(drift.MaxAngle(), 90.0f) << c.json;
    }
    log.Clear();
    GameBalance::MultiplierSettings multiplier;
    multiplier.FromJson(nlohmann::json::parse(R"({"RequiredScore": [2000, 1e30]})"));
    // One bad element rejects the whole list: 2000 is valid by itself, yet the length stays 0.
    EXPECT_EQ(multiplier.Length(), 0);
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
    // The same record is filled again, which shows that a rejected list does not block a later
    // good one.
    multiplier.FromJson(nlohmann::json::parse(R"({"RequiredScore": [2000, 4000]})"));
    EXPECT_EQ(multiplier.Length(), 2);
}
