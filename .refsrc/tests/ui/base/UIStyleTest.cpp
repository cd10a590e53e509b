/*
 * Checks the shipped style asset against the design limits it has to respect, the JSON reader
 * against malformed fields, and the button factory against the style's minimum touch size. The
 * tests that need real assets point the resource root at KESTOVA_ASSETS_DIR before they load or
 * build anything. The reader's test works on default-constructed styles instead, so it also shows
 * which values survive a partial document.
 */
#include "ui/base/UIStyle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/UIKit.h"

namespace {

using Orrindale::Kestova::UIKit;
using Orrindale::Kestova::UIStyle;

TEST(UIStyleTest, TheGamesStyleReadsAndKeepsItsRules) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    const UIStyle* style = engine::Resources::Load<UIStyle>(UIStyle::kPath);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->ReferenceResolution, (engine::Vector2{1280.0f, 720.0f}));
    EXPECT_GE(style->CaptionSize, 22.0f);
    EXPECT_GE(style->NumberSize, 34.0f);
    EXPECT_LE(style->BigNumberSize, 64.0f);
    EXPECT_GE(style->TouchTarget, 120.0f);
    EXPECT_EQ(style->Margin, 24.0f);
    EXPECT_LT(style->Panel.a, 1.0f);                                    // translucent
    EXPECT_LT(style->Panel.r + style->Panel.g + style->Panel.b, 0.5f);  // and dark
    // Scores from white through yellow and orange to red: ever less blue, then ever less green.
    EXPECT_EQ(style->Score[0], engine::Color::White());
    // Starts at 1 because each colour is compared with its predecessor. Equal neighbours pass, so
    // white to yellow may lose blue while green stays at full.
    for (std::size_t i = 1; i < style->Score.size(); ++i) {
        EXPECT_LE(style->Score[i].b, style->Score[i - 1].b) << i;
        EXPECT_LE(style->Score[i].g, style->Score[i - 1].g) << i;
        EXPECT_GT(style->Score[i].r, 0.9f) << i;
    }
    EXPECT_LT(style->Score[3].g, 0.3f);
}

TEST(UIStyleTest, BadFieldsAreRefused) {
    // Each text breaks one rule: a colour that is not hex, has five digits or has non-hex digits,
    // a score list that is too short, a negative radius, text for a number, a touch target or
    // width that is too small, and a resolution with one component.
    const char* bad[] = {
        R"({"Palette": {"Accent": "red"}})",
        R"({"Palette": {"Accent": "#12345"}})",
        R"({"Palette": {"Accent": "#GG0000"}})",
        R"({"Palette": {"Score": ["#FFFFFF"]}})",
        R"({"Radii": {"Panel": -1}})",
        R"({"FontSizes": {"Body": "big"}})",
        R"({"Spacing": {"TouchTarget": 20}})",
        R"({"ReferenceResolution": [1280]})",
        R"({"ReferenceResolution": [100, 720]})",
    };
    for (const char* text : bad) {
        // A new style per text keeps whatever a refused document may have set away from the next
        // case.
        UIStyle style;
        EXPECT_THROW(style.FromJson(nlohmann::json::parse(text)), std::invalid_argument) << text;
    }
    UIStyle style;
    style.FromJson(nlohmann::json::parse(R"({"Palette": {"Accent": "#FF000080"}, "Radii": {"Button": 0}})"));
    EXPECT_FLOAT_EQ(style.Accent.r, 1.0f);
    // The optional last two digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(style.Accent.a, 128.0f / 255.0f, 1e-6f);
    // Zero is a valid radius; only the negative one above is refused.
    EXPECT_EQ(style.ButtonRadius, 0.0f);
    EXPECT_EQ(style.PanelRadius, UIStyle().PanelRadius);  // what the document leaves out stays
}

TEST(UIKitTest, ButtonsAreNeverSmallerThanATouchTarget) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::GameObject& canvas = UIKit::Canvas("Canvas", 0);
    // Asks for 40 x 30, below the 120 that the shipped style must at least have, so both axes have
    // to be enlarged.
    engine::Button& button =
        UIKit::Button(canvas, "Tiny", "X", true, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 30.0f});
    const engine::Vector2 size = button.gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_GE(size.x, UIKit::Style().TouchTarget);
    EXPECT_GE(size.y, UIKit::Style().TouchTarget);
}

}  // namespace
