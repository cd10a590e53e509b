/*
 * Checks colour conversions between HSV and RGB, between gamma and linear space, and between float
 * and 8-bit channels, along with colour blending. Expected values are worked out by hand for
 * chosen inputs, and round trips cover many more. The limits matter as much as the formulas: hue
 * wraps, value and blend factor clamp unless the caller opts out, and alpha passes through the
 * gamma conversion unchanged.
 */
#include "engine/math/ColorUtil.h"

#include <gtest/gtest.h>

#include "tests/engine/MathTestUtil.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtil;
using mathtest::Near;

namespace {

TEST(MathColorTest, HSVToRGBTable) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, {1, 0, 0}},        {1.0f / 6.0f, 1.0f, 1.0f, {1, 1, 0}},
        {1.0f / 3.0f, 1.0f, 1.0f, {0, 1, 0}}, {0.5f, 1.0f, 1.0f, {0, 1, 1}},
        {2.0f / 3.0f, 1.0f, 1.0f, {0, 0, 1}}, {5.0f / 6.0f, 1.0f, 1.0f, {1, 0, 1}},
        {1.0f, 1.0f, 1.0f, {1, 0, 0}},        {0.25f, 0.5f, 1.0f, {0.75f, 1, 0.5f}},
        {0.25f, 1.0f, 1.0f, {0.5f, 1, 0}},    {1.25f, 1.0f, 1.0f, {0.5f, 1, 0}},  // hue wraps
        {-0.75f, 1.0f, 1.0f, {0.5f, 1, 0}},   {0.7f, 0.0f, 0.5f, {0.5f, 0.5f, 0.5f}},
        {0.3f, 0.8f, 0.0f, {0, 0, 0}},        {0.9f, 0.5f, 0.8f, {0.8f, 0.4f, 0.64f}},
    };
    // Hue 0.25 is 1.5 sixths of the circle, halfway from yellow to green, so (0.5, 1, 0);
    // saturation 0.5 lifts that to (0.75, 1, 0.5). Hues 1.25 and -0.75 wrap to the same 0.25.
    for (const Case& c : cases)
        EXPECT_TRUE(Near(ColorUtil::HSVToRGB(c.h, c.s, c.v), c.rgb, 1e-5f))
            << c.h << " " << c.s << " " << c.v;
}

TEST(MathColorTest, HSVToRGBClampsUnlessHDR) {
    EXPECT_TRUE(Near(ColorUtil::HSVToRGB(0.0f, 1.0f, 2.0f, true), Color(2, 0, 0)));
    EXPECT_TRUE(Near(ColorUtil::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color(1, 0, 0)));
    EXPECT_TRUE(Near(ColorUtil::HSVToRGB(0.0f, 0.0f, 3.0f, false), Color(1, 1, 1)));
}

TEST(MathColorTest, RGBToHSVRoundTrips) {
    const Color colors[] = {
        {1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.9f, 0.1f, 0.95f}, {0.3f, 0.3f, 0.8f}, {1, 1, 0}};
    for (const Color& color : colors) {
        float h, s, v;
        ColorUtil::RGBToHSV(color, h, s, v);
        EXPECT_GE(h, 0.0f);
        // Hue stays below 1 because 1 would be a second name for red at 0.
        EXPECT_LT(h, 1.0f);
        EXPECT_TRUE(Near(ColorUtil::HSVToRGB(h, s, v), color, 1e-5f)) << color;
    }
    // Grey has no hue, and the outputs start at -1 so that leaving one unwritten shows up.
    float h = -1, s = -1, v = -1;
    ColorUtil::RGBToHSV(Color(0.4f, 0.4f, 0.4f), h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.4f);
    ColorUtil::RGBToHSV(Color(0, 0, 0), h, s, v);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(MathColorTest, GammaConversionFollowsTheSRGBCurve) {
    EXPECT_NEAR(ColorUtil::GammaToLinear(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(ColorUtil::LinearToGamma(0.214041f), 0.5f, 1e-5f);
    // Below about 0.04045 the sRGB curve is a straight line, a division by 12.92.
    EXPECT_NEAR(ColorUtil::GammaToLinear(0.02f), 0.02f / 12.92f, 1e-7f);  // the linear toe
    EXPECT_FLOAT_EQ(ColorUtil::GammaToLinear(1.0f), 1.0f);
    EXPECT_EQ(ColorUtil::GammaToLinear(0.0f), 0.0f);
    for (float x = 0.0f; x <= 1.0f; x += 0.05f)
        EXPECT_NEAR(ColorUtil::LinearToGamma(ColorUtil::GammaToLinear(x)), x, 1e-5f);
    const Color linear = ColorUtil::GammaToLinear(Color(0.5f, 1.0f, 0.0f, 0.5f));
    EXPECT_TRUE(Near(linear, Color(0.214041f, 1.0f, 0.0f, 0.5f)));  // alpha untouched
}

TEST(MathColorTest, LerpClampsAllChannels) {
    const Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
    EXPECT_TRUE(Near(ColorUtil::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f)));
    EXPECT_TRUE(Near(ColorUtil::Lerp(a, b, 3.0f), b));
    EXPECT_TRUE(Near(ColorUtil::LerpUnclamped(a, b, 2.0f), Color(2, 1, 0.5f, 2)));
    // Alpha is left out of the maximum, so the 5 is ignored.
    EXPECT_FLOAT_EQ(ColorUtil::MaxColorComponent(Color(0.2f, 0.7f, 0.1f, 5.0f)), 0.7f);
}

TEST(MathColorTest, Color32ConversionsRoundAndClamp) {
    EXPECT_EQ(Color32::FromColor(Color(1, 0, 0.5f, 1)), Color32(255, 0, 128, 255));  // 127.5 → 128 (even)
    // Channels clamp to 0..1 before scaling: -1 gives 0, 2 gives 255 and 0.2 gives 51.
    EXPECT_EQ(Color32::FromColor(Color(-1, 2, 0.2f, 0)), Color32(0, 255, 51, 0));
    // Each byte must survive the trip through float; the conversion back has to round, since
    // truncating could lose one step.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const Color32 c(byte, byte, byte, byte);
        ASSERT_EQ(Color32::FromColor(c.ToColor()), c) << value;
    }
    EXPECT_TRUE(Near(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1)));
}

}  // namespace
