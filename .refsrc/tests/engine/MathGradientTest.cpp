/*
 * Checks gradients that keep colour keys and alpha keys in two separate lists and evaluate each on
 * its own. Evaluate clamps the time to 0..1, then either blends between neighbouring keys or, in
 * Fixed mode, picks a single key per list. A missing list counts as white or as opaque, and times
 * are clamped and sorted on construction. The JSON cases build the same gradients from text and
 * expect std::invalid_argument for data that does not fit.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/engine/MathTestUtil.h"

using engine::Color;
using engine::Gradient;
using mathtest::Near;
using nlohmann::json;

namespace {

TEST(MathGradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    const Gradient gradient({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    EXPECT_TRUE(Near(gradient.Evaluate(0.0f), Color(1, 0, 0, 1)));
    // At 0.25 the colour is a quarter of the way to blue, while alpha is already halfway to its
    // last key at 0.5. At 0.75 alpha is past that key and stays 0.
    EXPECT_TRUE(Near(gradient.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f)));
    EXPECT_TRUE(Near(gradient.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0)));
    EXPECT_TRUE(Near(gradient.Evaluate(2.0f), Color(0, 0, 1, 0)));  // time clamped
    EXPECT_TRUE(Near(gradient.Evaluate(-1.0f), Color(1, 0, 0, 1)));
}

TEST(MathGradientTest, EndKeysHoldOutsideTheirRange) {
    const Gradient gradient({{Color(0, 1, 0), 0.4f}, {Color(0, 0, 1), 0.6f}}, {});
    EXPECT_TRUE(Near(gradient.Evaluate(0.1f), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(gradient.Evaluate(0.5f), Color(0, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(Near(gradient.Evaluate(0.9f), Color(0, 0, 1, 1)));
}

TEST(MathGradientTest, FixedHoldsEachKeyUpToItsTime) {
    // In Fixed mode a key covers the times after the previous key up to and including its own, so
    // 0.3 is still red and 0.31 is green. The alpha of 1 belongs to time 0 alone; from there on
    // 0.2 applies, also beyond its key at 0.5.
    Gradient gradient({{Color(1, 0, 0), 0.3f}, {Color(0, 1, 0), 0.6f}, {Color(0, 0, 1), 1.0f}},
                      {{1.0f, 0.0f}, {0.2f, 0.5f}}, Gradient::Mode::Fixed);
    struct Case {
        float time;
        Color color;
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},    {0.3f, {1, 0, 0, 0.2f}}, {0.31f, {0, 1, 0, 0.2f}},
        {0.6f, {0, 1, 0, 0.2f}}, {0.7f, {0, 0, 1, 0.2f}}, {1.0f, {0, 0, 1, 0.2f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(gradient.Evaluate(c.time), c.color)) << c.time;
}

TEST(MathGradientTest, MissingKeysDefaultToOpaqueWhite) {
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
    // An alpha key is written as alpha, then time, so this is alpha 0.25 at time 0.
    const Gradient onlyAlpha({}, {{0.25f, 0.0f}});
    EXPECT_TRUE(Near(onlyAlpha.Evaluate(0.7f), Color(1, 1, 1, 0.25f)));
    // A colour key's own alpha is not used.
    const Gradient onlyColour({{Color(0.5f, 0.5f, 0.5f, 0.0f), 0.5f}}, {});
    EXPECT_TRUE(Near(onlyColour.Evaluate(0.0f), Color(0.5f, 0.5f, 0.5f, 1)));
}

TEST(MathGradientTest, KeysAreSortedAndClamped) {
    // The times 1.5 and -0.5 become 1 and 0, and sorting puts red first, so the midpoint is an
    // equal mix.
    const Gradient gradient({{Color(0, 0, 1), 1.5f}, {Color(1, 0, 0), -0.5f}}, {});
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_EQ(gradient.ColorKeys()[0].time, 0.0f);
    EXPECT_EQ(gradient.ColorKeys()[1].time, 1.0f);
    EXPECT_TRUE(Near(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1)));
}

TEST(MathGradientTest, LoadsFromJson) {
    const json data = json::parse(R"({
        "mode": "Fixed",
        "colorKeys": [{"time": 1, "color": "#00FF80"}, {"time": 0.5, "color": [1, 0, 0]}],
        "alphaKeys": [{"time": 0, "alpha": 0.5}]})");
    const Gradient gradient = data.get<Gradient>();
    EXPECT_EQ(gradient.GetMode(), Gradient::Mode::Fixed);
    // The red key is listed second but sorts first and covers times up to 0.5. At 0.8 the other
    // key applies, whose hex blue 80 is 128 of 255.
    EXPECT_TRUE(Near(gradient.Evaluate(0.2f), Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(Near(gradient.Evaluate(0.8f), Color(0, 1, 128.0f / 255.0f, 0.5f)));

    const Gradient blend =
        Gradient::FromJson(json::parse(R"({"colorKeys": [{"time": 0, "color": [0, 0, 0, 0.3]},
                                                                              {"time": 1, "color": [1, 1, 1]}]})"));
    // Without a "mode" entry the gradient blends. The 0.3 in the first colour has no effect on the
    // result, because alpha comes from the alpha keys and there are none.
    EXPECT_EQ(blend.GetMode(), Gradient::Mode::Blend);
    EXPECT_TRUE(Near(blend.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1)));
}

TEST(MathGradientTest, RejectsMalformedJson) {
    const char* cases[] = {
        R"([])",
        R"({"mode": "Smooth"})",
        R"({"colorKeys": {}})",
        R"({"colorKeys": [{"color": [1, 0, 0]}]})",
        R"({"colorKeys": [{"time": 0}]})",
        R"({"colorKeys": [{"time": 0, "color": [1, 0]}]})",
        R"({"colorKeys": [{"time": 0, "color": "#12345"}]})",
        R"({"colorKeys": [{"time": 0, "color": "#12345G"}]})",
        R"({"colorKeys": [{"time": 0, "color": "red"}]})",
        R"({"alphaKeys": [{"time": 0}]})",
        R"({"alphaKeys": [{"time": 0, "alpha": "opaque"}]})",
        // Beyond a float: converting such a number would be undefined.
        R"({"alphaKeys": [{"time": 1e300, "alpha": 1}]})",
        R"({"colorKeys": [{"time": 0, "color": [1e39, 0, 0]}]})",
    };
    // All texts parse as JSON, so the exception must come from FromJson. The value 1e39 is just
    // beyond the largest float, about 3.4e38.
    for (const char* text : cases)
        EXPECT_THROW(Gradient::FromJson(json::parse(text)), std::invalid_argument) << text;
}

}  // namespace
