/*
 * Pins the exact text produced for doubles, floats, 64-bit integers and composite strings. Each
 * table row names a value, a pattern and the expected output, and goes through the formatter with
 * either default settings or ones that group digits with a space. The rows fix the order of work:
 * scale the value, round it, choose the section for its sign, then place digits and literals.
 * Integers and floats have tables of their own because converting them carelessly would change
 * digits.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using Orrindale::NumberFormat;

namespace {

// Only the group separator changes, which makes grouping easy to see in the expected texts; the
// decimal point keeps its default.
NumberFormat::Info Spaced() {
    NumberFormat::Info info;
    info.groupSeparator = " ";
    return info;
}

struct DoubleCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(NumberFormatTest, CustomPatternsOfDoubles) {
    // Scaling comes before rounding: a percent sign multiplies by 100, and each comma after the
    // last integer digit divides by 1000, so 1234567 with "0," is 1234.567 and prints 1235. An
    // escaped or quoted percent sign is plain text and leaves the value alone. The section is
    // settled after rounding, which is why 0.001 with one decimal uses the zero section and -0.04
    // loses its sign.
    const DoubleCase cases[] = {
        // placeholders
        {0.0, "#", ""},
        {0.0, "0", "0"},
        {7.0, "000", "007"},
        {12345.0, "0", "12345"},
        {12345.0, "(###) ##", "(123) 45"},
        {5.0, "x", "x"},
        {0.5, "#.0x", ".5x"},
        {2.5, "#.0x", "2.5x"},
        {0.0, "#.0x", ".0x"},
        {1.0, "0.##", "1"},
        {1.5, "0.##", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1.2, "0.0#", "1.2"},
        {0.5, ".00", ".50"},
        {3.5, ".00", "3.50"},
        // rounding: halves away from zero on the stored binary value
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.00"},  // stored as 1.00499999999999989...
        {0.95, "0.0", "0.9"},     // stored as 0.94999999999999995...
        {9.96, "0.0", "10.0"},
        {999.96, "#,0.0", "1 000.0"},
        {0.4999999999999999, "0", "0"},
        // grouping and scaling
        {1234567.0, "#,0", "1 234 567"},
        {1234567.0, "#,##0.00", "1 234 567.00"},
        {123.0, "#,0", "123"},
        {1234567.0, "0,", "1235"},
        {1234567.0, "0,,.0", "1.2"},
        // percent
        {0.25, "0%", "25%"},
        {0.256, "0.0 %", "25.6 %"},
        {57.3, "0 \\%", "57 %"},
        {57.5, "0 \\%", "58 %"},
        // escapes and quotes
        {5.0, "\\#0", "#5"},
        {5.0, "0'#%;'", "5#%;"},
        {5.0, "\"x.0\"0", "x.05"},
        {3.0, "+ #", "+ 3"},
        // sections
        {1.5, "+0.0;-0.0", "+1.5"},
        {-1.5, "+0.0;-0.0", "-1.5"},
        {0.0, "+0.0;-0.0", "+0.0"},
        {-0.04, "+0.0;-0.0", "+0.0"},  // rounds to zero: the first section
        {-0.05, "+0.0;-0.0", "-0.1"},
        {-3.0, "0;(0)", "(3)"},
        {0.0, "0;(0);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"},
        {-0.001, "0.0;(0.0);zero", "zero"},
        {-3.0, "0;;zero", "-3"},  // an empty negative section uses the first with a sign
        {-1.5, "0.0", "-1.5"},
        {-0.04, "0.0", "0.0"},  // a negative that rounds to zero has no sign
        // large and small values
        {1e20, "#,0", "100 000 000 000 000 000 000"},
        {1e-7, "0.0000000", "0.0000001"},
        {1e-300, "0.00", "0.00"},
        // standard patterns
        {3.14159, "F2", "3.14"},
        {3.14159, "F0", "3"},
        {1234.5, "N1", "1 234.5"},
        {2.0, "F", "2.00"},
    };
    const NumberFormat::Info info = Spaced();
    // The largest double written out in full: every digit of its exact value.
    EXPECT_EQ(
        NumberFormat::Format(std::numeric_limits<double>::max(), "0"),
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
        "171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075"
        "868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026"
        "184124858368");
    for (const DoubleCase& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern, info), c.expected)
            << c.value << " with \"" << c.pattern << '"';
}

TEST(NumberFormatTest, FloatsRoundTheirOwnBinaryValue) {
    struct Case {
        float value;
        const char* pattern;
        const char* expected;
    };
    // A float must be rounded from the value it really stores. Going through its shortest text
    // would turn 2.675f into a tie and give 2.68, but the stored value lies below the half and
    // gives 2.67. Only true halves such as 0.125f move away from zero.
    const Case cases[] = {
        {1.005f, "0.00", "1.00"},  // 1.00499999523...
        {0.125f, "0.00", "0.13"},  // exact in binary: a true half
        {2.675f, "0.00", "2.67"},  // 2.67499995231...
        {9.96f, "0.0", "10.0"},         {-0.04f, "+0.0;-0.0", "+0.0"},
        {16777217.0f, "0", "16777216"},  // the nearest float
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

TEST(NumberFormatTest, IntegersKeepEveryDigit) {
    struct Case {
        std::int64_t value;
        const char* pattern;
        const char* expected;
    };
    // Going through double would lose digits above 2 to the power 53, and the largest value would
    // print as ...808 instead of ...807. The smallest value has no positive counterpart in 64
    // signed bits, so its magnitude needs an unsigned type. The sign is not counted in the width:
    // -5 with "00" is -05.
    const Case cases[] = {
        {0, "#,0", "0"},
        {1000, "#,0", "1 000"},
        {-1234, "#,0", "-1 234"},
        {std::numeric_limits<std::int64_t>::min(), "#,0", "-9 223 372 036 854 775 808"},
        {std::numeric_limits<std::int64_t>::max(), "0", "9223372036854775807"},
        {-5, "00", "-05"},
        {7, "D3", "007"},
        {-7, "D3", "-007"},
        {1234, "N0", "1 234"},
        {3, "0x", "3x"},
        {42, "", "42"},
        {-42, "", "-42"},
        {0, "", "0"},
    };
    const NumberFormat::Info info = Spaced();
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern, info), c.expected)
            << c.value << " with " << c.pattern;
    // This value is beyond the signed range, so unsigned input must not pass through a signed
    // 64-bit integer.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::uint64_t>::max(), "#,0", info),
              "18 446 744 073 709 551 615");
    // A '#' prints no digit for zero, the same as for the double.
    EXPECT_EQ(NumberFormat::Format(std::uint64_t{0}, "#"), "");
}

TEST(NumberFormatTest, PlainNumbersAreShortestAndNonFiniteOnesAreNamed) {
    // The shortest text that reads back as the same float. Widened to double first, it would print
    // as 0.10000000149011612.
    EXPECT_EQ(NumberFormat::Format(0.1f, ""), "0.1");
    EXPECT_EQ(NumberFormat::Format(0.1, ""), "0.1");
    EXPECT_EQ(NumberFormat::Format(-2.5, ""), "-2.5");
    // Without a pattern a number is written out in full, never with an exponent, whether it is
    // large or small.
    EXPECT_EQ(NumberFormat::Format(1e21, ""), "1000000000000000000000");
    EXPECT_EQ(NumberFormat::Format(1.5e-7f, ""), "0.00000015");
    // Negative zero compares equal to zero and is printed without a sign.
    EXPECT_EQ(NumberFormat::Format(-0.0, ""), "0");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and the infinities have no digits to place, so the pattern is ignored and a name is
    // returned.
    EXPECT_EQ(NumberFormat::Format(nan, "0.0"), "NaN");
    EXPECT_EQ(NumberFormat::Format(inf, "#,0"), "Infinity");
    EXPECT_EQ(NumberFormat::Format(-inf, "0"), "-Infinity");
}

TEST(NumberFormatTest, CompositeFormats) {
    struct Case {
        const char* format;
        // One list can mix integers, floats and text; each argument remembers its kind, so 0.1f
        // prints as a float would and text ignores number patterns.
        std::vector<NumberFormat::Arg> args;
        const char* expected;
    };
    // After the index an item may hold a width and a pattern. A positive width pads on the left
    // and a negative one on the right. An item with an index outside the list, a name or no
    // closing brace is copied unchanged. The pattern rules above still hold inside items: -0.25f
    // is an exact half and becomes -0.3.
    const Case cases[] = {
        {"{0}/{1}", {3, 10}, "3/10"},
        {"{0:00}:{1:00}.{2:000}", {1, 5, 7}, "01:05.007"},
        {"{0:0.000} ms/frame ({1:0.0} fps)", {16.6667f, 60.0f}, "16.667 ms/frame (60.0 fps)"},
        {"{0} {1:+0.0;-0.0}", {"POWER", 1.5f}, "POWER +1.5"},
        {"{0} {1:+0.0;-0.0}", {"POWER", -0.25f}, "POWER -0.3"},
        {"{{{0}}}", {4}, "{4}"},
        {"{0,4}|{0,-4}|", {7}, "   7|7   |"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{2} and {x} and {-1}", {1}, "{2} and {x} and {-1}"},
        {"open {0", {1}, "open {0"},
        {"{0:#,0}", {std::uint64_t{1500}}, "1 500"},
        {"{0:0 \\%}", {99.5f}, "100 %"},
        {"{0}", {0.1f}, "0.1"},
        {"no items", {}, "no items"},
    };
    const NumberFormat::Info info = Spaced();
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Composite(c.format, c.args, info), c.expected) << c.format;
}

}  // namespace
