/*
 * Covers scripted input and axis smoothing. A script is parsed from text into timed commands, and
 * the input system replays them against the engine's unscaled clock as frames are stepped. The
 * results are read back through the static Input calls, as game code would do. The axis test skips
 * scripts and sets keys directly on the input state.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

using namespace engine;

TEST(InputScriptTest, RejectsBadLinesWithOneClearMessage) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 fly 1", "input script line 1: unknown command 'fly'"},
        {"# ok\n1.5 steer 2", "input script line 2: steer takes one value from -1 to 1"},
        {"x steer 0", "input script line 1: bad time 'x'"},
        {"0 key Banana", "input script line 1: unknown key 'Banana'"},
        {"0 tap 0.5", "input script line 1: tap takes X Y from 0 to 1"},
        {"0 brake yes", "input script line 1: brake takes 0 or 1"},
        {"3", "input script line 1: expected TIME COMMAND"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScriptTest, ReplaysDriverKeysTapsAndQuit) {
    Engine engine;
    auto& input = engine.AddSystem<InputSystem>();
    std::string error;
    auto script = InputScript::Parse("0.0 throttle 1\n0.5 steer -0.5 # comment\n0.5 key C\n0.6 tap 0.5 0.25\n1 quit\n",
                                     error);
    ASSERT_TRUE(script) << error;
    input.Play(*script);
    // The first step reaches only the command at 0.0, so the throttle is set while steer is still
    // 0.
    engine.Step();
    EXPECT_TRUE(Input::driver().active);
    EXPECT_FLOAT_EQ(Input::driver().throttle, 1.0f);
    EXPECT_FLOAT_EQ(Input::driver().steer, 0.0f);
    while (engine.clock.unscaledTime < 0.5) engine.Step();
    EXPECT_FLOAT_EQ(Input::driver().steer, -0.5f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    // A scripted key is held for one frame: down in the frame that reaches 0.5 s, up in the next.
    engine.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::C));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
    while (Input::touchCount() == 0) engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Tap positions are fractions of the screen: 0.5 across gives 640 and 0.25 gives 180.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 640.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 180.0f);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A hundred more frames would run well past 1 s, so the clock check below shows that stepping
    // stops at the quit.
    engine.StepFrames(100);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_NEAR(engine.clock.unscaledTime, 1.0, 1.0 / 60.0 + 1e-6);
}

TEST(InputAxisTest, SmoothsTowardsKeysAndSnapsOnReversal) {
    Engine engine;
    engine.AddSystem<InputSystem>();
    Input::state().SetKey(KeyCode::D, true);
    engine.Step(0.1f);
    // The axis moves 3 units a second, so 0.1 s gives 0.3, while the raw value jumps to 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::state().SetKey(KeyCode::D, false);
    Input::state().SetKey(KeyCode::LeftArrow, true);
    // Without the snap to zero this step would only bring the axis from 1 down to 0.7.
    engine.Step(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);  // through zero at once, then rising
    Input::state().SetKey(KeyCode::LeftArrow, false);
    engine.Step(0.05f);
    // With no key held it returns to zero at the same rate: -0.3 + 3 * 0.05 = -0.15.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5);
}
