/*
 * Steps a headless engine frame by frame and watches a number roll to its target. The fixture
 * wires one component to a text and a formatter and counts arrivals through OnDone. Tests call
 * SetNumber with a target, a duration and a pause, then either collect the values through Roll or
 * step a fixed number of frames.
 */
#include "ui/base/RollingNumber.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/base/FormatNumber.h"

namespace {

using Orrindale::Kestova::FormatNumber;
using Orrindale::Kestova::RollingNumber;

class RollingNumberTest : public ::testing::Test {
protected:
    engine::Engine engine;  // headless: every frame is 1/60 s
    RollingNumber* number = nullptr;
    engine::Text* text = nullptr;
    int done = 0;

    void SetUp() override {
        auto& object = engine::GameObject::Create("Coins");
        text = &object.AddComponent<engine::Text>();
        number = &object.AddComponent<RollingNumber>();
        number->Display = text;
        number->Format = &object.AddComponent<FormatNumber>();
        number->OnDone.AddListener("count", [this] { ++done; });
    }

    // Frames until the number stands on its target (at most `limit`), each value seen on the way.
    std::vector<int> Roll(int limit) {
        // Empty when the number already stands on its target. The limit ends the loop if the
        // target is never reached.
        std::vector<int> seen;
        for (int frame = 0; frame < limit && number->CurrentValue != number->TargetValue; ++frame) {
            engine.Step();
            seen.push_back(number->CurrentValue);
        }
        return seen;
    }
};

TEST_F(RollingNumberTest, RollsTowardsTheTargetInTheGivenTimeAndNeverPastIt) {
    struct Case {
        int from;
        int to;
        float seconds;
        int framesAtMost;
    };
    // Frame limits are the duration at 60 frames a second plus two: 1 s gives 60 + 2 = 62. The
    // last case lies near the top of int and beyond where a float holds each whole number, yet
    // must still land exactly.
    for (const Case c : {Case{0, 1200, 1.0f, 62}, Case{1200, 0, 1.0f, 62}, Case{0, 7, 2.0f, 122},
                         Case{-50, 50, 0.5f, 32}, Case{0, 2000000000, 1.0f, 62}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // A duration of zero jumps to the start value, so each case begins from a known number.
        number->SetNumber(c.from, 0.0f, 0.0f);
        done = 0;
        number->SetNumber(c.to, c.seconds, 0.0f);
        const std::vector<int> seen = Roll(1000);
        // Stops here on an empty list, because back() below needs an element.
        ASSERT_FALSE(seen.empty());
        EXPECT_LE(static_cast<int>(seen.size()), c.framesAtMost);
        EXPECT_GE(static_cast<int>(seen.size()), c.framesAtMost - 6);  // it does take about that long
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_TRUE(c.to > c.from ? seen[i] >= seen[i - 1] && seen[i] <= c.to
                                      : seen[i] <= seen[i - 1] && seen[i] >= c.to);
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(text->text, FormatNumber().Format(c.to));
        EXPECT_EQ(done, 1);
        engine.StepFrames(3);
        EXPECT_EQ(done, 1);  // once, at the arrival
    }
}

TEST_F(RollingNumberTest, ARollDownwardsMovesAtLeastOneUnitEveryFrame) {
    number->SetNumber(10, 0.0f, 0.0f);
    number->SetNumber(0, 1000.0f, 0.0f);  // a hundredth of a unit a second
    EXPECT_EQ(Roll(100), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // Upwards the floor holds it still until a whole unit has gathered.
    number->SetNumber(1, 1.0f, 0.0f);
    // One unit in one second is 1/60 of a unit a frame, so the value changes only after about 60
    // frames.
    EXPECT_NEAR(static_cast<double>(Roll(100).size()), 60.0, 1.0);
}

TEST_F(RollingNumberTest, AJumpShowsTheValueAtOnceWithoutOnDone) {
    number->SetNumber(1500, 0.0f, 0.0f);
    EXPECT_EQ(number->CurrentValue, 1500);
    EXPECT_EQ(text->text, "1 500");
    // A negative duration jumps just as zero does.
    number->SetNumber(-3, -1.0f, 0.0f);
    EXPECT_EQ(text->text, "-3");
    engine.StepFrames(5);
    EXPECT_EQ(done, 0);
}

TEST_F(RollingNumberTest, ATargetEqualToTheCurrentValueNeverCallsOnDone) {
    number->SetNumber(40, 0.0f, 0.0f);
    number->SetNumber(40, 1.0f, 0.0f);
    engine.StepFrames(120);
    EXPECT_EQ(done, 0);
    // With no distance to cover the direction counts as upwards.
    EXPECT_EQ(number->Sign, 1);
}

TEST_F(RollingNumberTest, ThePauseHoldsTheRollFirst) {
    number->SetNumber(0, 0.0f, 0.0f);
    number->SetNumber(100, 0.5f, 0.5f);
    // 30 frames are the whole half second of pause. The roll then covers 200 units a second, over
    // 3 a frame, so five more frames are enough to see it move.
    engine.StepFrames(30);
    EXPECT_EQ(number->CurrentValue, 0);
    engine.StepFrames(5);
    EXPECT_GT(number->CurrentValue, 0);
}

}  // namespace
