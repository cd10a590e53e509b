// A track's custom-race difficulties as authored: pairs read by index, bad tables refused whole.
#include "meta/CustomRaceMultiplier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using Orrindale::Kestova::CustomRaceMultiplier;

// Each row gets a fresh table, so a refused row must leave exactly what a new table holds: one
// Medium level at multiplier 1.
TEST(CustomRaceMultiplierTest, ReadsPairsAndRefusesTablesThatDoNotPair) {
    struct Case {
        const char* json;
        std::vector<MaxTrafficCars> traffic;
        std::vector<float> multipliers;
        bool refused;
    };
    using T = MaxTrafficCars;
    // Levels may be names or numbers, where 0 reads as None and 5 as High. The refused rows each
    // break one thing: unequal lengths, empty lists, an unknown name, a number that is no level, a
    // multiplier of 101, a missing list.
    const std::vector<Case> cases = {
        {R"({"Traffic": ["Low", "Medium", "High"], "Multipliers": [1, 1.5, 2.5]})",
         {T::Low, T::Medium, T::High},
         {1.0f, 1.5f, 2.5f},
         false},
        {R"({"Traffic": [0, 5], "Multipliers": [0.5, 3]})", {T::None, T::High}, {0.5f, 3.0f}, false},
        // Refused: the default single difficulty stays.
        {R"({"Traffic": ["Low", "Medium"], "Multipliers": [1]})", {T::Medium}, {1.0f}, true},
        {R"({"Traffic": [], "Multipliers": []})", {T::Medium}, {1.0f}, true},
        {R"({"Traffic": ["Heavy"], "Multipliers": [1]})", {T::Medium}, {1.0f}, true},
        {R"({"Traffic": [3], "Multipliers": [1]})", {T::Medium}, {1.0f}, true},  // 3 is no level
        {R"({"Traffic": ["Low"], "Multipliers": [101]})", {T::Medium}, {1.0f}, true},
        {R"({"Traffic": ["Low"]})", {T::Medium}, {1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Capturing starts anew for every row, so an error logged for one row cannot count for the
        // next.
        engine::LogCapture log;
        CustomRaceMultiplier table;
        table.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(table.Traffic, c.traffic);
        EXPECT_EQ(table.Multipliers, c.multipliers);
        EXPECT_EQ(!log.Messages(engine::LogType::Error).empty(), c.refused);
    }
}

// Both lookups clamp the index. With two entries, 7 and 9 read entry 1, while -1 and -3 read entry
// 0, so a stale index never fails.
TEST(CustomRaceMultiplierTest, AnIndexOutsideTheTableReadsItsNearestEnd) {
    CustomRaceMultiplier table;
    table.FromJson(nlohmann::json::parse(R"({"Traffic": ["Low", "High"], "Multipliers": [1.2, 2.0]})"));
    EXPECT_EQ(table.Length(), 2);
    EXPECT_EQ(table[0], MaxTrafficCars::Low);
    EXPECT_EQ(table[1], MaxTrafficCars::High);
    EXPECT_EQ(table[7], MaxTrafficCars::High);
    EXPECT_EQ(table[-1], MaxTrafficCars::Low);
    EXPECT_FLOAT_EQ(table.MultiplierByIndex(1), 2.0f);
    EXPECT_FLOAT_EQ(table.MultiplierByIndex(9), 2.0f);
    EXPECT_FLOAT_EQ(table.MultiplierByIndex(-3), 1.2f);
}
