/*
 * Checks how a car's base values, its tuning stages and the upgrade levels stored for its id
 * combine into the figures that CarPreset and CarConfig return. Track and MakePreset build a car
 * from round numbers, and FakeLevels supplies the levels through an engine's services instead of a
 * profile. A getter takes no levels from the test directly: it finds them by car id and tuning
 * kind, so a FakeLevels has to be alive while upgraded values are read. The last tests leave
 * levels aside and cover the choice of random colours and the remote config keys that write back
 * into a preset.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "car/definition/CarPreset.h"
#include "car/definition/CarUpgradeLevels.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace {

// Upgrade levels as the profile would report them, per car and kind, on an engine of their own.
struct FakeLevels : CarUpgradeLevels::Source {
    engine::Engine engine;
    std::map<std::pair<int, CarTuningType>, int> levels;
    // Members are built before this body runs, so the engine already exists when the object
    // registers itself as the level source.
    FakeLevels() { engine.Services().Provide<CarUpgradeLevels::Source>(*this); }
    int Level(int id, CarTuningType type) const override {
        // A lookup with find keeps the method const and adds no entry. A missing record reads as
        // level 0, the same as a car without upgrades.
        auto it = levels.find({id, type});
        return it == levels.end() ? 0 : it->second;
    }
    // Replaces all five levels of one car. The arguments are plain ints in a fixed order, so
    // swapping two compiles silently and upgrades the wrong kind.
    void Set(int id, int power, int topSpeed, int control, int braking, int durability) {
        levels[{id, CarTuningType::Power}] = power;
        levels[{id, CarTuningType::TopSpeed}] = topSpeed;
        levels[{id, CarTuningType::Control}] = control;
        levels[{id, CarTuningType::Braking}] = braking;
        levels[{id, CarTuningType::Durability}] = durability;
    }
};

// Builds a track with one stage per increase. Costs start at 100 and double, so three stages cost
// 100, 200 and 400, which lets a test tell from the cost which stage was read.
CarTuning Track(CarTuningType type, const std::vector<float>& increases) {
    CarTuning t(type);
    std::uint32_t cost = 100;
    for (float inc : increases) {
        t.Stages.push_back({cost, inc});
        cost *= 2;
    }
    return t;
}

// Mass 1000 so that per-kilogram values read easily.
CarPreset MakePreset(int id = 7) {
    CarPreset p;
    p.m_Id = id;
    p.m_CarTemplate.Mass = 1000.0f;
    // Has to be a reference: the assignments below must reach the preset itself, not a copy.
    CarConfig& c = p.Config();
    c.MaxMotorTorque = 200.0f;
    c.MainRatio = 4.0f;
    c.MaxSteerAngle = 30.0f;
    c.MaxBrakeTorque = 900.0f;
    c.MaxDurability = 5.0f;
    c.Power = Track(CarTuningType::Power, {10, 20, 30});
    // Top-speed increases are negative because they are added to MainRatio: all four stages sum to
    // -1, taking 4.0 down to 3.0.
    c.TopSpeed = Track(CarTuningType::TopSpeed, {-0.1f, -0.2f, -0.3f, -0.4f});
    c.Control = Track(CarTuningType::Control, {1, 2, 3});
    c.Braking = Track(CarTuningType::Braking, {100, 100, 200});
    c.Durability = Track(CarTuningType::Durability, {1, 1, 2, 2, 3});
    return p;
}

}  // namespace

TEST(CarTuningTest, SumIncreaseCountsOnlyExistingStages) {
    const CarTuning t = Track(CarTuningType::Power, {10, 20, 30});
    // Each pair is a stage count and the expected sum. Counts below 1 give 0, and counts past the
    // last stage stop at the full total: 2 gives 10 + 20 = 30, while 4 and 100 both give 60.
    const std::pair<int, float> cases[] = {{-3, 0}, {0, 0}, {1, 10}, {2, 30}, {3, 60}, {4, 60}, {100, 60}};
    for (auto [count, expected] : cases) EXPECT_FLOAT_EQ(t.SumIncrease(count), expected) << "count " << count;
    EXPECT_FLOAT_EQ(t.TotalIncrease(), 60.0f);
    EXPECT_EQ(t.Count(), 3);
}

TEST(CarTuningTest, StagesCountFromOneAndOutOfRangeIsReportedNotRead) {
    const CarTuning t = Track(CarTuningType::Braking, {10, 20, 30});
    EXPECT_EQ(t.GetCost(1), 100u);
    EXPECT_FLOAT_EQ(t.GetIncrease(1), 10.0f);
    EXPECT_EQ(t.GetCost(3), 400u);
    EXPECT_FLOAT_EQ(t.GetIncrease(3), 30.0f);

    // Capturing starts after the valid reads, so the messages checked below come from the two bad
    // stage numbers. Both calls return 0 and log an error naming the track and its valid range.
    engine::LogCapture cap;
    EXPECT_EQ(t.GetCost(0), 0u);
    EXPECT_FLOAT_EQ(t.GetIncrease(4), 0.0f);
    EXPECT_TRUE(cap.Contains(engine::LogType::Error, "CarTuning Braking: no stage 0 (stages 1 to 3)"));
    EXPECT_TRUE(cap.Contains(engine::LogType::Error, "CarTuning Braking: no stage 4 (stages 1 to 3)"));
}

TEST(CarTuningTest, CurrentIncreaseReadsTheLevelOfItsOwnKindAndCar) {
    FakeLevels levels;
    // Car 7 has a different level for power, top speed and control, so a mix-up shows: power at
    // level 1 gives 10, but would give 30 if it read the top-speed level 2.
    levels.Set(7, 1, 2, 3, 0, 0);
    levels.Set(8, 3, 0, 0, 0, 0);
    const CarTuning power = Track(CarTuningType::Power, {10, 20, 30});
    const CarTuning control = Track(CarTuningType::Control, {1, 2, 3});
    EXPECT_FLOAT_EQ(power.CurrentIncrease(7), 10.0f);
    EXPECT_FLOAT_EQ(power.CurrentIncrease(8), 60.0f);
    EXPECT_FLOAT_EQ(power.CurrentIncrease(9), 0.0f);  // no record
    EXPECT_FLOAT_EQ(control.CurrentIncrease(7), 6.0f);
}

TEST(CarPresetTest, NoUpgradeRecordGivesBaseValuesAndTheCarsOwnMultiplier) {
    FakeLevels levels;  // nothing stored for car 7
    const CarPreset p = MakePreset();
    EXPECT_FLOAT_EQ(p.GetPower(), p.GetMinPower());
    EXPECT_FLOAT_EQ(p.GetSpeed(), p.GetMinSpeed());
    EXPECT_FLOAT_EQ(p.GetControl(), p.GetMinControl());
    EXPECT_FLOAT_EQ(p.GetBrakes(), p.GetMinBrakes());
    EXPECT_FLOAT_EQ(p.GetDurability(), p.GetMinDurability());
    EXPECT_FLOAT_EQ(p.GetScoreMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetScoreMultiplierUpgrade(), 0.0f);
}

// Every getter of the five parameters for a table of profile levels (power, top speed, control,
// braking, durability). Levels above a track's stage count count only its stages.
TEST(CarPresetTest, ParameterGettersFollowTheUpgradeLevels) {
    struct Case {
        int levels[5];
        float power, speed, control, brakes, durability, multiplier;
    };
    // Worked through for levels 2, 1, 0, 3, 1: power is (200 + 10 + 20) / 1000 = 0.23, speed 4.0 -
    // 0.1 = 3.9, control stays 30, brakes (900 + 400) / 1000 = 1.3 and durability 5 + 1 = 6. The
    // multiplier adds 0.1 per level, here 7 levels, giving 1.7. It is not capped by the stage
    // counts, so the last row has the same parameters as the one before but 1 + 45 * 0.1 = 5.5.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0.200f, 4.0f, 30.0f, 0.9f, 5.0f, 1.0f},
        {{1, 1, 1, 1, 1}, 0.210f, 3.9f, 31.0f, 1.0f, 6.0f, 1.5f},
        {{2, 1, 0, 3, 1}, 0.230f, 3.9f, 30.0f, 1.3f, 6.0f, 1.7f},
        {{3, 4, 3, 3, 5}, 0.260f, 3.0f, 36.0f, 1.3f, 14.0f, 2.8f},
        {{9, 9, 9, 9, 9}, 0.260f, 3.0f, 36.0f, 1.3f, 14.0f, 5.5f},  // beyond the tables
    };
    FakeLevels levels;
    const CarPreset p = MakePreset();
    for (const Case& c : cases) {
        levels.Set(7, c.levels[0], c.levels[1], c.levels[2], c.levels[3], c.levels[4]);
        SCOPED_TRACE(testing::Message()
                     << "levels " << c.levels[0] << c.levels[1] << c.levels[2] << c.levels[3] << c.levels[4]);
        EXPECT_NEAR(p.GetPower(), c.power, 1e-6);
        EXPECT_NEAR(p.GetSpeed(), c.speed, 1e-5);
        EXPECT_NEAR(p.GetControl(), c.control, 1e-5);
        EXPECT_NEAR(p.GetBrakes(), c.brakes, 1e-6);
        EXPECT_NEAR(p.GetDurability(), c.durability, 1e-5);
        EXPECT_NEAR(p.GetScoreMultiplier(), c.multiplier, 1e-5);
        EXPECT_NEAR(p.GetPowerUpgrade(), c.power - p.GetMinPower(), 1e-6);
        // The speed difference is negative once upgraded, as the getter reports a final drive that
        // gets shorter in number: 3.9 - 4.0 = -0.1.
        EXPECT_NEAR(p.GetSpeedUpgrade(), c.speed - p.GetMinSpeed(), 1e-5);
        EXPECT_NEAR(p.GetControlUpgrade(), c.control - p.GetMinControl(), 1e-5);
        EXPECT_NEAR(p.GetBrakesUpgrade(), c.brakes - p.GetMinBrakes(), 1e-6);
        EXPECT_NEAR(p.GetDurabilityUpgrade(), c.durability - p.GetMinDurability(), 1e-5);
    }
    // Fully upgraded values do not depend on the profile.
    EXPECT_NEAR(p.GetMaxPower(), 0.26f, 1e-6);
    EXPECT_NEAR(p.GetMaxPowerUpgrade(), 0.06f, 1e-6);
    EXPECT_NEAR(p.GetMaxSpeed(), 3.0f, 1e-5);
    EXPECT_NEAR(p.GetMaxSpeedUpgrade(), -1.0f, 1e-5);
    EXPECT_NEAR(p.GetMaxControl(), 36.0f, 1e-5);
    EXPECT_NEAR(p.GetMaxControlUpgrade(), 6.0f, 1e-5);
    EXPECT_NEAR(p.GetMaxBrakes(), 1.3f, 1e-6);
    EXPECT_NEAR(p.GetMaxBrakesUpgrade(), 0.4f, 1e-6);
    EXPECT_NEAR(p.GetMaxDurability(), 14.0f, 1e-5);
    EXPECT_NEAR(p.GetMaxDurabilityUpgrade(), 9.0f, 1e-5);
}

TEST(CarPresetTest, UpgradesAreLookedUpUnderTheCarsOwnId) {
    FakeLevels levels;
    levels.Set(8, 3, 3, 3, 3, 3);
    const CarPreset p = MakePreset(7);
    EXPECT_FLOAT_EQ(p.GetPower(), p.GetMinPower());
    EXPECT_FLOAT_EQ(p.GetScoreMultiplier(), 1.0f);
}

TEST(CarConfigTest, TorquePerDrivenWheelAndGearTable) {
    FakeLevels levels;
    // The tracks are still empty here, so the default torque is simply split: 150 over two driven
    // wheels is 75, over four 37.5.
    CarConfig c;  // MaxMotorTorque 150
    const std::pair<DriveType, float> cases[] = {
        {DriveType::FWD, 75.0f}, {DriveType::RWD, 75.0f}, {DriveType::AWD, 37.5f}};
    for (auto [type, perWheel] : cases) {
        c.DriveType = type;
        EXPECT_FLOAT_EQ(c.MotorTorquePerDrivenWheel(7), perWheel) << DriveTypeName(type);
    }
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear. The last index is inclusive, so a loop
    // over driven wheels must run up to and including it.
    EXPECT_EQ(FirstDriveWheel(DriveType::AWD), 0);
    EXPECT_EQ(LastDriveWheel(DriveType::AWD), 3);
    EXPECT_EQ(FirstDriveWheel(DriveType::FWD), 0);
    EXPECT_EQ(LastDriveWheel(DriveType::FWD), 1);
    EXPECT_EQ(FirstDriveWheel(DriveType::RWD), 2);
    EXPECT_EQ(LastDriveWheel(DriveType::RWD), 3);

    c.Power = Track(CarTuningType::Power, {10, 30});
    c.TopSpeed = Track(CarTuningType::TopSpeed, {-0.5f});
    c.Control = Track(CarTuningType::Control, {2});
    c.GearsRatio = {3.0f, 2.0f, 1.0f};
    c.MainRatio = 4.0f;
    c.ReversGearRatio = 3.5f;
    levels.Set(7, 2, 1, 1, 0, 0);
    c.DriveType = DriveType::AWD;
    // Both power stages count: 150 + 10 + 30 = 190, shared by four wheels.
    EXPECT_FLOAT_EQ(c.MotorTorquePerDrivenWheel(7), 190.0f / 4.0f);
    EXPECT_FLOAT_EQ(c.EffectiveMaxSteerAngle(7), 27.0f);
    // The top-speed stage changes the final drive, and with it every gear.
    const std::vector<float> expected = {3.5f * 3.5f, 0.0f, 3.0f * 3.5f, 2.0f * 3.5f, 1.0f * 3.5f};
    // The table holds reverse first, then a 0 for neutral, then the forward gears, each multiplied
    // by the final drive of 4.0 - 0.5 = 3.5. These values are exact in binary floating point, so
    // the vectors can be compared for equality.
    EXPECT_EQ(c.AllGearsRatio(7), expected);
    // Car 99 has no record, so the final drive stays 4.0. Index 2 is first gear: 3.0 * 4.0 = 12.
    EXPECT_EQ(c.AllGearsRatio(99)[2], 12.0f);
}

TEST(CarPresetTest, RandomColourComesFromTheListOfItsType) {
    CarPreset p;
    // Each colour gets its own smoothness, which then identifies the list and entry a draw came
    // from.
    p.m_AvailibleColors = {{engine::Color::Red(), 0.1f}, {engine::Color::Green(), 0.2f}};
    p.m_SecondaryColors = {{engine::Color::Blue(), 0.3f}};
    p.m_TertiaryColors = {{engine::Color::Black(), 0.4f}, {engine::Color::White(), 0.5f}};
    // A fixed seed makes the draws repeatable, and 64 rounds give both entries of a list ample
    // chance to appear.
    engine::Random::InitState(11);
    std::set<float> primary, tertiary;
    for (int i = 0; i < 64; ++i) {
        EXPECT_FLOAT_EQ(p.GetRandomColor(1).Smoothness(), 0.3f);
        tertiary.insert(p.GetRandomColor(2).Smoothness());
        primary.insert(p.GetRandomColor(0).Smoothness());
        // Type 3 goes into the same set as type 0, so here it too must yield colours from the
        // first list.
        primary.insert(p.GetRandomColor(3).Smoothness());
    }
    EXPECT_EQ(primary, (std::set<float>{0.1f, 0.2f}));
    EXPECT_EQ(tertiary, (std::set<float>{0.4f, 0.5f}));
    p.m_SecondaryColors.clear();
    // An empty list yields a default colour preset instead of an entry.
    EXPECT_EQ(p.GetRandomColor(1), CarColorPreset{});
}

TEST(CarPresetTest, RemoteKeysCarryTheAuthoredDefaultsAndSetTheFields) {
    RemoteConfigRegistry registry;
    CarPreset p = MakePreset(12);
    // These values must be set before registration, because the registry takes them as the
    // defaults checked below.
    p.m_Customization = 1500;
    p.Config().MaxDurability = 6.0f;
    p.Config().ScoreMultiplier = 1.25f;
    p.RegisterRemoteKeys(registry);

    ASSERT_EQ(registry.Entries().size(), 3u);
    const auto* price = registry.Find("car_12_customization_price");
    const auto* durability = registry.Find("car_12_max_durability");
    const auto* multiplier = registry.Find("car_12_score_multiplier");
    // Stops the test here if a key is missing, since the pointers are dereferenced next.
    ASSERT_TRUE(price && durability && multiplier);
    EXPECT_EQ(std::get<std::uint16_t>(price->Default), 1500);
    EXPECT_FLOAT_EQ(std::get<float>(durability->Default), 6.0f);
    EXPECT_FLOAT_EQ(std::get<float>(multiplier->Default), 1.25f);

    // Applying a value writes through to the preset, so the preset has to outlive any later Apply
    // on this registry.
    EXPECT_TRUE(
        registry.Apply("car_12_customization_price", RemoteConfigRegistry::Value(std::uint16_t{900})));
    EXPECT_TRUE(registry.Apply("car_12_max_durability", RemoteConfigRegistry::Value(9.5f)));
    EXPECT_TRUE(registry.Apply("car_12_score_multiplier", RemoteConfigRegistry::Value(2.0f)));
    EXPECT_EQ(p.CustomizationPrice(), 900);
    EXPECT_FLOAT_EQ(p.Config().MaxDurability, 9.5f);
    EXPECT_FLOAT_EQ(p.GetMinDurability(), 9.5f);
    EXPECT_FLOAT_EQ(p.GetScoreMultiplier(), 2.0f);

    // A value of the wrong type or an unknown key changes nothing.
    EXPECT_FALSE(registry.Apply("car_12_max_durability", RemoteConfigRegistry::Value(std::uint16_t{1})));
    EXPECT_FALSE(registry.Apply("car_13_max_durability", RemoteConfigRegistry::Value(1.0f)));
    EXPECT_FLOAT_EQ(p.Config().MaxDurability, 9.5f);

    engine::LogCapture cap;
    // Registering the same car again keeps the three existing entries and logs an error for the
    // repeated key.
    p.RegisterRemoteKeys(registry);
    EXPECT_EQ(registry.Entries().size(), 3u);
    EXPECT_TRUE(
        cap.Contains(engine::LogType::Error, "Remote config key registered twice: car_12_max_durability"));
}
