/*
 * Drives the tip source on its own and then through the component that shows it. The first three
 * tests call SetMessages and then NextHint; the last one toggles a game object so that enabling it
 * pulls a tip into a text.
 */
#include "ui/base/Hints.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "ui/base/HintDisplay.h"

namespace {

using Orrindale::Kestova::HintDisplay;
using Orrindale::Kestova::Hints;

TEST(HintsTest, EveryTipOncePerCycleAndEveryCycleReshuffled) {
    // A fixed seed makes the shuffles repeatable, so the check on different orders cannot fail by
    // chance from run to run.
    engine::Random::InitState(7);
    Hints hints;
    hints.SetMessages({"A", "B", "C"});
    std::set<std::vector<std::string>> orders;
    for (int cycle = 0; cycle < 40; ++cycle) {
        // A braced list is evaluated left to right, so the vector keeps the order of the draws.
        // The set below drops repeats, and a size of 3 proves no tip came twice.
        const std::vector<std::string> shown{hints.NextHint(), hints.NextHint(), hints.NextHint()};
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u) << "cycle " << cycle;
        orders.insert(shown);
    }
    EXPECT_GT(orders.size(), 1u);  // a new cycle is a new shuffle
}

TEST(HintsTest, ASingleTipIsAlwaysThatTip) {
    Hints hints;
    hints.SetMessages({"BRAKE BEFORE THE BEND"});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hints.NextHint(), "BRAKE BEFORE THE BEND");
}

TEST(HintsTest, NoTipsIsAConfigurationErrorAndShowsNothing) {
    engine::LogCapture log;
    Hints hints;
    hints.SetMessages({});
    EXPECT_EQ(hints.NextHint(), "");
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(hints.Queue.empty());
}

TEST(HintsTest, TheDisplayShowsTheNextTipEachTimeItIsEnabled) {
    engine::Engine engine;
    Hints hints;
    hints.SetMessages({"ONE", "TWO"});
    auto& object = engine::GameObject::Create("Tip");
    // Kept inactive until the three fields are wired, since enabling is what reads them.
    object.SetActive(false);
    auto& text = object.AddComponent<engine::Text>();
    auto& display = object.AddComponent<HintDisplay>();
    display.Display = &text;
    display.Format = "TIP: {0}";
    display.Database = &hints;
    std::set<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        object.SetActive(true);
        seen.insert(text.text);
        object.SetActive(false);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"TIP: ONE", "TIP: TWO"}));
}

}  // namespace
