// The development overlay of frame rates: gone in a shipped build, refreshed a few times a second.
#include "ui/base/FramerateDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using Orrindale::Kestova::Framerate;
using Orrindale::Kestova::FramerateDisplay;

namespace {

FramerateDisplay& MakeDisplay(bool showInAnyBuild, engine::Text* text, engine::Text* average) {
    engine::GameObject& object = engine::GameObject::Create("Framerate Display");
    object.SetActive(false);
    auto& display = object.AddComponent<FramerateDisplay>();
    display.ShowInAnyBuild = showInAnyBuild;
    display.Display = text;
    display.Average = average;
    object.SetActive(true);
    return display;
}

}  // namespace

TEST(FramerateDisplayTest, AShippedBuildRemovesItAndOtherwiseItRefreshesFourTimesASecond) {
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    auto& text = engine::GameObject::Create("Text").AddComponent<engine::Text>();
    auto& average = engine::GameObject::Create("Average").AddComponent<engine::Text>();
    if (!Orrindale::BaseBehaviour::kDevChecks) {
        MakeDisplay(false, &text, &average);
        engine.Step(0.1f);
        EXPECT_EQ(engine.FindObjectOfType<FramerateDisplay>(), nullptr);
    }

    FramerateDisplay& display = MakeDisplay(true, &text, &average);
    EXPECT_FLOAT_EQ(display.TimeToRefresh, 0.25f);
    Framerate& fps = *Framerate::GetInstance();
    engine.Step(0.02f);
    text.text.clear();
    // Frames of 0.1 s: nothing until a quarter of a second has passed, then the texts.
    engine.Step(0.1f);
    EXPECT_EQ(text.text, "");
    engine.Step(0.1f);
    EXPECT_EQ(text.text, "");
    engine.Step(0.1f);
    EXPECT_NE(text.text.find(" ms/frame ("), std::string::npos) << text.text;
    // The texts in the game's number format.
    fps.Reset();
    fps.Sample(0.02f);
    fps.Sample(0.03f);
    display.Refresh();
    EXPECT_EQ(text.text, "30.000 ms/frame (33.3 fps)");
    EXPECT_EQ(average.text, "40.0");
}
