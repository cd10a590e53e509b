/*
 * Pins the exact texts the interface shows for numbers, times, counts and names. Each test passes
 * values straight to static functions and compares whole strings, so spaces, signs and letter case
 * count. Functions taking one float share the table helper Check, while the others use local case
 * tables or single calls. No engine or shared state is involved, so the tests can run in any
 * order.
 */
#include "ui/base/StringFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using Orrindale::Kestova::StringFormat;

struct FloatCase {
    float value;
    const char* expected;
};

// Prints the input value on a mismatch, which tells the rows of a table apart.
void Check(const std::function<std::string(float)>& operation, std::initializer_list<FloatCase> cases) {
    for (const FloatCase& c : cases) EXPECT_EQ(operation(c.value), c.expected) << c.value;
}

TEST(StringFormatTest, Multiplier) {
    // A zero before the point is dropped, so 0.5 reads .5x. Halves round away from zero: 12.25 is
    // exact in binary and gives 12.3, where rounding to even would give 12.2.
    Check(StringFormat::Multiplier, {{2.5f, "2.5x"},
                                     {0.5f, ".5x"},
                                     {1.0f, "1.0x"},
                                     {0.0f, ".0x"},
                                     {12.25f, "12.3x"},
                                     {-1.5f, "-1.5x"},
                                     {0.04f, ".0x"}});
}

TEST(StringFormatTest, TrackMultiplier) {
    // Unlike Multiplier, this keeps the leading zero and adds no x.
    Check(StringFormat::TrackMultiplier, {{1.5f, "1.5"}, {0.0f, "0.0"}, {2.25f, "2.3"}, {10.0f, "10.0"}});
}

TEST(StringFormatTest, RaceProgressIsAlreadyInPercent) {
    // The value is rounded, not cut: 99.5 already reads 100 % before the end is reached.
    Check(StringFormat::RaceProgress,
          {{57.3f, "57 %"}, {0.0f, "0 %"}, {99.5f, "100 %"}, {100.0f, "100 %"}, {0.4f, "0 %"}});
}

TEST(StringFormatTest, CountsGroupThousandsWithASpace) {
    struct Case {
        std::uint64_t value;
        const char* expected;
    };
    // The largest unsigned value checks that nothing passes through a signed or floating type on
    // the way.
    for (const Case& c : {Case{0, "0"}, Case{1000, "1 000"}, Case{999, "999"}, Case{12345678, "12 345 678"},
                          Case{std::numeric_limits<std::uint64_t>::max(), "18 446 744 073 709 551 615"}}) {
        EXPECT_EQ(StringFormat::Coins(c.value), c.expected);
        EXPECT_EQ(StringFormat::Score(c.value), c.expected);
    }
    EXPECT_EQ(StringFormat::Coins(-1500), "-1 500");
    EXPECT_EQ(StringFormat::Score(12345678), "12 345 678");
    EXPECT_EQ(StringFormat::Overtakes(1200), "1 200");
    // The lowest int has no positive counterpart in int, so simply negating it before grouping
    // would overflow.
    EXPECT_EQ(StringFormat::Coins(std::numeric_limits<int>::min()), "-2 147 483 648");
}

TEST(StringFormatTest, NumbersAreNotGrouped) {
    EXPECT_EQ(StringFormat::Number(1234567), "1234567");
    EXPECT_EQ(StringFormat::Number(-5), "-5");
    EXPECT_EQ(StringFormat::Number(std::uint64_t{18446744073709551615u}), "18446744073709551615");
}

TEST(StringFormatTest, CoinsSpinsAndTires) {
    EXPECT_EQ(StringFormat::CoinsText(2500), "2 500 COINS");
    EXPECT_EQ(StringFormat::CoinsText(0), "0 COINS");
    struct Case {
        std::uint64_t spins;
        const char* text;
        const char* plus;
    };
    // Zero shares the singular with one. SpinsText leaves the number out for both, while SpinsPlus
    // keeps it.
    for (const Case& c :
         {Case{0, "FREE SPIN", "+0 SPIN"}, Case{1, "FREE SPIN", "+1 SPIN"},
          Case{2, "2 FREE SPINS", "+2 SPINS"}, Case{1500, "1 500 FREE SPINS", "+1 500 SPINS"}}) {
        EXPECT_EQ(StringFormat::SpinsText(c.spins), c.text) << c.spins;
        EXPECT_EQ(StringFormat::SpinsPlus(c.spins), c.plus) << c.spins;
    }
    // The second argument is taken from the first: 5 - 2 = 3, shown over the 10.
    EXPECT_EQ(StringFormat::Tires(5, 2, 10), "3/10");
    EXPECT_EQ(StringFormat::Tires(0, 0, 5), "0/5");
    EXPECT_EQ(StringFormat::Restock(3), "3 TIRES");
    EXPECT_EQ(StringFormat::TiresTimer(4, 7), "+1 TIRE AFTER 4M 7S");
    EXPECT_EQ(StringFormat::FreeCoins(2, 30), "WAIT 2H 30M");
}

TEST(StringFormatTest, TrackTexts) {
    EXPECT_EQ(StringFormat::UnlockedTracks(2, 5), "2/5");
    EXPECT_EQ(StringFormat::PrevCategory(""), "");
    EXPECT_EQ(StringFormat::PrevCategory("Desert"), "ALL DESERT TRACKS");
    EXPECT_EQ(StringFormat::PrevTrack(""), "");
    EXPECT_EQ(StringFormat::PrevTrack("Crag Pass"), "CRAG PASS TO UNLOCK");
    EXPECT_EQ(StringFormat::Unlock(15000), "UNLOCK 15 000");
    EXPECT_EQ(StringFormat::TrackFullname("Harbour Run", ""), "HARBOUR RUN");
    // The category is the second argument but comes first in the text, and both are put in
    // capitals.
    EXPECT_EQ(StringFormat::TrackFullname("Harbour Run", "City"), "CITY - HARBOUR RUN");
    EXPECT_EQ(StringFormat::CurrentTrack(), "FROM CURRENT TRACK");
    EXPECT_EQ(StringFormat::AnotherTrack("dune highway", "desert"), "FROM DESERT - DUNE HIGHWAY");
    EXPECT_EQ(StringFormat::AnotherTrack("dune highway", ""), "FROM DUNE HIGHWAY");
}

TEST(StringFormatTest, FrameTimes) {
    // Seconds are turned into milliseconds, and the rate is the reciprocal: 0.05 s gives 50 ms and
    // 1 / 0.05 = 20 fps.
    EXPECT_EQ(StringFormat::Framerate(1.0f / 60.0f), "16.667 ms/frame (60.0 fps)");
    EXPECT_EQ(StringFormat::Framerate(0.05f), "50.000 ms/frame (20.0 fps)");
    EXPECT_EQ(StringFormat::Fps(1.0f / 30.0f), "30.0");
    EXPECT_EQ(StringFormat::Fps(0.0f), "Infinity");  // no frame time measured yet
}

TEST(StringFormatTest, Upgrade) {
    struct Case {
        const char* name;
        float increase;
        const char* expected;
    };
    // Zero of either sign leaves the number out but keeps the space after the name. The choice
    // uses the value before rounding, so 0.04 and even 1e-30 still read +0.0.
    for (const Case& c :
         {Case{"POWER", 1.5f, "POWER +1.5"}, Case{"POWER", 0.0f, "POWER "}, Case{"POWER", -0.0f, "POWER "},
          Case{"BRAKES", -0.5f, "BRAKES -0.5"}, Case{"BRAKES", -2.25f, "BRAKES -2.3"},
          Case{"GRIP", 0.04f, "GRIP +0.0"}, Case{"GRIP", 1e-30f, "GRIP +0.0"}})
        EXPECT_EQ(StringFormat::Upgrade(c.name, c.increase), c.expected) << c.name << ' ' << c.increase;
}

TEST(StringFormatTest, Rating) {
    // The form is chosen before rounding. 9.96 is below 10, so it keeps one decimal and becomes
    // 10.0, while 10 and 10.5 are shown as whole numbers.
    Check(StringFormat::Rating,
          {{9.96f, "10.0"}, {9.94f, "9.9"}, {10.0f, "10"}, {10.5f, "11"}, {0.0f, "0.0"}, {4.25f, "4.3"}});
}

TEST(StringFormatTest, UpgradeTimer) {
    // Part seconds round up first: 59.2 becomes 60, hence 1M 0S. From 3600 on, hours and minutes
    // replace minutes and seconds, and hours run past a day: 90000 / 3600 = 25. Negative and NaN
    // inputs both end at zero.
    Check(StringFormat::UpgradeTimer, {{59.2f, "1M 0S"},
                                       {3599.0f, "59M 59S"},
                                       {3600.0f, "1H 0M"},
                                       {0.0f, "0M 0S"},
                                       {0.1f, "0M 1S"},
                                       {61.0f, "1M 1S"},
                                       {119.5f, "2M 0S"},
                                       {5400.0f, "1H 30M"},
                                       {90000.0f, "25H 0M"},
                                       {-5.0f, "0M 0S"},  // a clock set back
                                       {std::numeric_limits<float>::quiet_NaN(), "0M 0S"}});
    EXPECT_EQ(StringFormat::EventTimer("ENDS IN {0}", 125.0f), "ENDS IN 2M 5S");
}

TEST(StringFormatTest, SignedFloats) {
    // The sign follows the rounded value, so -0.04 loses its minus and reads +0.0, while -0.05
    // rounds to -0.1. Zero is shown with a plus, where Upgrade leaves it out.
    Check(StringFormat::Float, {{1.5f, "+1.5"},
                                {-0.5f, "-0.5"},
                                {0.0f, "+0.0"},
                                {-0.04f, "+0.0"},
                                {-0.05f, "-0.1"},
                                {0.25f, "+0.3"},
                                {1234.5f, "+1234.5"}});
    EXPECT_EQ(StringFormat::MultiplierUpgrade(0.25f), "COINS MULTIPLIER +0.3");
}

TEST(StringFormatTest, StagesGatesAndGoals) {
    EXPECT_EQ(StringFormat::Stage(3), "STAGE 3");
    EXPECT_EQ(StringFormat::GateEventGoal(12), "HIT 12 GATES");
    // The name keeps its own letter case here, unlike the track texts.
    EXPECT_EQ(StringFormat::LongDriftEventGoal("Gold"), "HIT Gold GATE");
    EXPECT_EQ(StringFormat::GatesStatus(4, 20), "4/20");
}

TEST(StringFormatTest, PatternConstantsReadAsTheScreensUseThem) {
    // The clock pads its fields to two, two and three digits, so 42 milliseconds read .042 and not
    // .42.
    EXPECT_EQ(StringFormat::Composite(StringFormat::RACE_CLOCK, {1, 5, 42}), "01:05.042");
    EXPECT_EQ(StringFormat::Pattern(std::int64_t{7}, StringFormat::SCORE_MULTIPLIER), "7x");
    EXPECT_EQ(StringFormat::Pattern(std::int64_t{3}, StringFormat::PENDING_OVERTAKES), "+ 3");
    // A zero count leaves only the plus and its space.
    EXPECT_EQ(StringFormat::Pattern(std::int64_t{0}, StringFormat::PENDING_OVERTAKES), "+ ");
    // The 3 belongs to the pattern; only the first number is passed in.
    EXPECT_EQ(StringFormat::Composite(StringFormat::DAILY_GOALS, {2}), "2/3");
    EXPECT_EQ(StringFormat::Composite(StringFormat::SHORT_TIMER, {15}), "15M");
}

}  // namespace
