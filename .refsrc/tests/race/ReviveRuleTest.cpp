// When a wrecked race is worth a revive, and the offer's remote keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Engine.h"
#include "race/Revive.h"

namespace {

// Limits chosen so that the expected results can be worked out by hand: against a record of 10000,
// 40000 and 0.6, the bars are 8000 best drift, 20000 total and 0.54 distance.
Revive Config() {
    Revive r;
    r.MinDistance = 0.1f;
    r.MinDistanceEvent = 0.3f;
    r.BestDriftScore = 0.8f;
    r.TotalScore = 0.5f;
    r.Distance = 0.9f;
    return r;
}

}  // namespace

// In standard modes a race must pass MinDistance and then beat at least one scaled record.
// Comparisons are strict: 8001 beats the bar of 8000, 8000 does not. Modes 2 and 4 are held to
// MinDistanceEvent instead, so 0.29 fails at 0.3 even with scores far above the records.
TEST(ReviveRule, StandardRacesMustGoFarAndBeatARecordOtherModesOnlyGoFar) {
    struct Case {
        const char* name;
        int mode;
        ReviveStats race;
        ReviveStats records;
        bool offered;
    };
    const ReviveStats record{10000, 40000, 0.6f};
    const std::vector<Case> cases{
        {"best drift 8001 beats 0.8 of 10000", 1, {8001, 0, 0.2f}, record, true},
        {"8000 does not", 1, {8000, 0, 0.2f}, record, false},
        {"total 20001 beats half of 40000", 1, {0, 20001, 0.2f}, record, true},
        {"distance beyond 0.9 of the record's", 1, {0, 0, 0.55f}, record, true},
        {"at the minimum distance nothing counts", 1, {9000, 30000, 0.1f}, record, false},
        {"no records: past the minimum is enough", 1, {0, 0, 0.11f}, ReviveStats{}, true},
        {"mode 0 plays as standard", 0, {8000, 0, 0.2f}, record, false},
        {"training: the event minimum only", 2, {0, 0, 0.31f}, record, true},
        {"gates below the event minimum", 4, {50000, 90000, 0.29f}, record, false},
        {"record scaled then truncated: 0.8 x 3 = 2.4 reads 2",
         1,
         {3, 0, 0.2f},
         ReviveStats{3, 0, 1.0f},
         true},
    };
    engine::Engine engine;
    const Revive config = Config();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Check takes no mode argument, so the mode has to be in the current WorldLoading before
        // each call.
        WorldLoading::Current().TrackMode = c.mode;
        EXPECT_EQ(config.Check(c.race, c.records), c.offered);
    }
}

// Registering ties each key to a field of this config: Apply later changes the field without being
// given the config again. The config is declared before the registry and so outlives it.
TEST(ReviveRule, SevenRemoteKeysWithTheAuthoredValuesAsDefaults) {
    engine::Engine engine;
    Revive config = Config();
    config.Countdown = 7;
    config.Price = 4;
    RemoteConfigRegistry registry;
    config.RegisterRemoteKeys(registry);
    ASSERT_EQ(registry.Entries().size(), 7u);
    const RemoteConfigRegistry::Entry* distance = registry.Find("revive_distance");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(std::get<float>(distance->Default), 0.9f);
    const RemoteConfigRegistry::Entry* price = registry.Find("revive_price");
    ASSERT_NE(price, nullptr);
    // std::get throws on the wrong alternative, so this also checks that the price is stored as a
    // byte.
    EXPECT_EQ(std::get<std::uint8_t>(price->Default), 4);
    for (const char* key : {"revive_min_distance", "revive_min_distance_event", "revive_best_drift_score",
                            "revive_total_score", "revive_countdown"})
        EXPECT_NE(registry.Find(key), nullptr) << key;

    EXPECT_TRUE(registry.Apply("revive_min_distance_event", 0.5f));
    // The explicit type matters, since a plain 9 would be an int and not the byte this key holds.
    EXPECT_TRUE(registry.Apply("revive_countdown", std::uint8_t{9}));
    EXPECT_FALSE(registry.Apply("revive_price", 2.0f)) << "a byte key takes no float";
    EXPECT_EQ(config.MinDistanceEvent, 0.5f);
    EXPECT_EQ(config.Countdown, 9);
    EXPECT_EQ(config.Price, 4);
}
