// The next race's record and the race enumerations' names as analytics and results print them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/GameMode.h"
#include "car/MaxTrafficCars.h"
#include "car/WorldLoading.h"
#include "engine/core/Engine.h"

TEST(WorldLoading, EachEngineStartsFromTheInitialValues) {
    {
        // Lives in its own block so that it is destroyed before the second engine is created.
        engine::Engine first;
        WorldLoading& record = WorldLoading::Current();
        EXPECT_EQ(record.MaxTrafficCars, 10);
        EXPECT_EQ(record.TrackMode, 0);
        EXPECT_EQ(record.LoadingSceneName, "Track1");
        EXPECT_FALSE(record.HasLoadingParams());
        EXPECT_EQ(record.MultiplierSettings(), nullptr);
        // Changed through one reference and read back through a new call, which shows that both
        // reach the same record.
        record.MaxTrafficCars = 5;
        EXPECT_EQ(WorldLoading::Current().MaxTrafficCars, 5) << "one record per engine";
    }
    engine::Engine second;
    // Reading 10 here, not the 5 written above, shows that the change ended with the first engine.
    EXPECT_EQ(WorldLoading::Current().MaxTrafficCars, 10);
}

TEST(WorldLoading, EnumerationsByNameAndUnnamedValuesInDecimal) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // The number itself selects the name, not its position in a list: 5 is High, while 3 and 10
    // have no name and print as digits. The spelling Carrer is part of the expected output.
    const std::vector<Case> cases{
        {MaxTrafficCarsName(0), "None"}, {MaxTrafficCarsName(1), "Low"},  {MaxTrafficCarsName(2), "Medium"},
        {MaxTrafficCarsName(3), "3"},    {MaxTrafficCarsName(5), "High"}, {MaxTrafficCarsName(10), "10"},
        {MaxTrafficCarsName(-1), "-1"},  {GameModeName(0), "None"},       {GameModeName(1), "Carrer"},
        {GameModeName(2), "Custom"},     {GameModeName(3), "Event"},      {GameModeName(4), "4"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}
