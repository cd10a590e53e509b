/*
 * Checks the input layer from script text to the values a game reads. Parsing turns lines of time,
 * command and arguments into ordered commands or one error message, and the input system plays
 * them as the engine steps. The axis and pad tests instead write raw keys, sticks and buttons
 * through Input::state() and read the result back through Input's static calls. Button edges show
 * at once, while key-driven axes ramp with the time the engine is stepped by. Each of those tests
 * therefore builds an Engine and adds an InputSystem before it touches the state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        {"0 key Banana",
         "input script line 1: unknown key 'Banana'; keys: A-Z, Alpha0-Alpha9, Space, Return, Escape, Tab, "
         "Backspace, LeftArrow, RightArrow, UpArrow, DownArrow, LeftShift, RightShift, LeftControl, "
         "RightControl, LeftAlt, RightAlt, F1-F12, Mouse0-Mouse2"},
        // Not-a-number and infinity read as numbers to the parser; as values they run the car's pose
        // into NaN, as times they hold the rest of the script for ever.
        {"1 steer nan", "input script line 1: steer takes one value from -1 to 1"},
        {"1 throttle -nan", "input script line 1: throttle takes one value from -1 to 1"},
        {"0 tap nan 0.5", "input script line 1: tap takes X Y from 0 to 1"},
        {"0 tap 0.5 inf", "input script line 1: tap takes X Y from 0 to 1"},
        {"0 quit\nnan steer 0", "input script line 2: bad time 'nan'"},
        {"inf quit", "input script line 1: bad time 'inf'"},
        {"infinity quit", "input script line 1: bad time 'infinity'"},
        {"1e999 quit", "input script line 1: bad time '1e999'"},
        {"0 tap 0.5", "input script line 1: tap takes X Y from 0 to 1"},
        {"0 brake yes", "input script line 1: brake takes 0 or 1"},
        {"3", "input script line 1: expected TIME COMMAND"},
        {"0 touch 10 0.5 0.5", "input script line 1: touch takes a finger from 0 to 9 and X Y from 0 to 1"},
        {"0 touch -1 0.5 0.5", "input script line 1: touch takes a finger from 0 to 9 and X Y from 0 to 1"},
        {"0 touch 1 0.5", "input script line 1: touch takes a finger from 0 to 9 and X Y from 0 to 1"},
        {"0 touch 1 0.5 1.5", "input script line 1: touch takes a finger from 0 to 9 and X Y from 0 to 1"},
        {"0 touch 1.5 0.5 0.5", "input script line 1: touch takes a finger from 0 to 9 and X Y from 0 to 1"},
        {"0 lift", "input script line 1: lift takes a finger from 0 to 9"},
        {"0 lift 3 4", "input script line 1: lift takes a finger from 0 to 9"},
        {"0 press", "input script line 1: press takes an object path"},
        {"0 press   # only a comment", "input script line 1: press takes an object path"},
        {"0 screenshot", "input script line 1: screenshot takes a file"},
        {"0 uitree", "input script line 1: uitree takes a file"},
        {"0 wait", "input script line 1: wait takes an object path and optionally seconds"},
        {"0 wait Continue 0", "input script line 1: wait takes a limit of more than 0 seconds"},
        {"0 wait Continue -2", "input script line 1: wait takes a limit of more than 0 seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScriptTest, ReadsPathsAndFilesToTheEndOfTheLine) {
    using Kind = InputCommand::Kind;
    // The limit is in seconds and matters for wait alone, which gets 60 when the line names none;
    // the other commands here carry 0.
    struct Case {
        const char* line;
        Kind kind;
        std::string text;
        double limit;
    } cases[] = {
        {"1 press Pause/Continue", Kind::Press, "Pause/Continue", 0.0},
        {"1 press Main Menu/Play Button  # comment", Kind::Press, "Main Menu/Play Button", 0.0},
        {"1 press Row[1]\r", Kind::Press, "Row[1]", 0.0},
        {"1 wait Continue", Kind::Wait, "Continue", 60.0},
        {"1 wait Continue 2.5", Kind::Wait, "Continue", 2.5},
        {"1 wait Level Select 4", Kind::Wait, "Level Select", 4.0},
        // One word is always the path, even when it reads as a number.
        {"1 wait 7", Kind::Wait, "7", 60.0},
        {"1 wait Level 2 nan", Kind::Wait, "Level 2 nan", 60.0},
        {"1 screenshot shots/pause menu.png", Kind::Screenshot, "shots/pause menu.png", 0.0},
        {"1 uitree tree.json", Kind::UiTree, "tree.json", 0.0},
    };
    // A wait's last word becomes the limit when it is a finite number and another word stands
    // before it: "Level Select 4" splits into a path and 4, while "nan" stays part of the path. A
    // comment, the blanks before it and a trailing carriage return are cut off.
    for (const Case& c : cases) {
        std::string error;
        auto script = InputScript::Parse(c.line, error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        // Has to be an ASSERT, since the next line indexes the first command.
        ASSERT_EQ(script->commands().size(), 1u);
        const InputCommand& command = script->commands()[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        EXPECT_DOUBLE_EQ(command.limit, c.limit) << c.line;
        EXPECT_EQ(command.line, 1);
    }
}

TEST(InputScriptTest, LinesSortByTimeButNeverAcrossAWait) {
    std::string error;
    auto script = InputScript::Parse(
        "2 key A\n1 key B\n1.5 wait Go\n0.5 key C\n3 key D\n2.5 key E\n2 wait Again 5\n1 key F\n", error);
    ASSERT_TRUE(script) << error;
    std::vector<int> lines;
    for (const InputCommand& c : script->commands()) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 1, 3, 4, 6, 5, 7, 8}));
    EXPECT_EQ(script->FirstOf(InputCommand::Kind::Wait)->line, 3);
    EXPECT_EQ(script->FirstOf(InputCommand::Kind::Screenshot), nullptr);
}

TEST(InputScriptTest, LoadRefusesWhatIsNotAReadableFile) {
    // The process id keeps test processes that run side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("kestova-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    // A directory does exist, but it is refused with the same words as a missing path.
    EXPECT_FALSE(InputScript::Load(dir.string(), error));
    EXPECT_EQ(error, "input script '" + dir.string() + "' is not a file");
    EXPECT_FALSE(InputScript::Load((dir / "missing").string(), error));
    EXPECT_EQ(error, "input script '" + (dir / "missing").string() + "' is not a file");
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // Load reads it.
    std::ofstream(dir / "ok.txt") << "0.5 quit\n";
    auto script = InputScript::Load((dir / "ok.txt").string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands().size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(InputScriptTest, ReplaysDriverKeysTapsAndQuit) {
    Engine engine;
    auto& input = engine.AddSystem<InputSystem>();
    std::string error;
    auto script = InputScript::Parse(
        "0.0 throttle 1\n0.5 steer -0.5 # comment\n0.5 key C\n0.6 tap 0.5 0.25\n1 quit\n", error);
    ASSERT_TRUE(script) << error;
    input.Play(*script);
    // The first step runs only what is due at 0.0: throttle makes the driver active, and steer
    // stays 0 until its own time comes.
    engine.Step();
    EXPECT_TRUE(Input::driver().active);
    EXPECT_FLOAT_EQ(Input::driver().throttle, 1.0f);
    EXPECT_FLOAT_EQ(Input::driver().steer, 0.0f);
    while (engine.clock.unscaledTime < 0.5) engine.Step();
    EXPECT_FLOAT_EQ(Input::driver().steer, -0.5f);
    // A key command holds its key for one frame: down in the step that reaches 0.5, up in the
    // next.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    engine.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::C));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
    while (Input::touchCount() == 0) engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Script positions are fractions of the screen: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 640.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 180.0f);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.StepFrames(100);
    EXPECT_TRUE(engine.quitRequested());
    // Quit has to end the stepping early: at 60 frames a second, the full 100 frames would carry
    // the clock more than a second past 1.0.
    EXPECT_NEAR(engine.clock.unscaledTime, 1.0, 1.0 / 60.0 + 1e-6);
}

TEST(InputAxisTest, SmoothsTowardsKeysAndSnapsOnReversal) {
    Engine engine;
    engine.AddSystem<InputSystem>();
    // Steering: up at 4 per second, back at 8.
    Input::state().SetKey(KeyCode::D, true);
    engine.Step(0.1f);
    // 0.1 s at 4 per second gives 0.4, while the raw value skips the ramp and is at 1 already.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Sixty more frames are more than the ramp needs, so the axis must stop at its limit of 1.
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::state().SetKey(KeyCode::D, false);
    Input::state().SetKey(KeyCode::LeftArrow, true);
    // The axis stands at 1 here. Snap drops it to 0 before it moves the other way, so this step
    // gives 0 - 4 * 0.1 = -0.4; falling from 1 at 8 per second would leave it at 0.2.
    engine.Step(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.4f, 1e-5);  // through zero at once, then rising
    Input::state().SetKey(KeyCode::LeftArrow, false);
    // With no key held the axis returns towards zero: -0.4 + 8 * 0.025 = -0.2.
    engine.Step(0.025f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.2f, 1e-5);
    // Throttle: 3 per second both ways.
    Input::state().SetKey(KeyCode::W, true);
    engine.Step(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);
    Input::state().SetKey(KeyCode::W, false);
    engine.Step(0.05f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.15f, 1e-5);
}

TEST(InputAxisTest, SettingsChangeTheRampAndReversingWithoutSnapSwingsBack) {
    Engine engine;
    engine.AddSystem<InputSystem>();
    // This is a copy, so the changes take effect only once SetAxisSettings stores them. Starting
    // from the current settings keeps the fields that are not set here.
    AxisSettings slow = Input::state().axisSettings("Horizontal");
    slow.sensitivity = 2.0f;
    slow.gravity = 5.0f;
    slow.snap = false;
    Input::state().SetAxisSettings("Horizontal", slow);
    EXPECT_FLOAT_EQ(Input::state().axisSettings("Horizontal").gravity, 5.0f);
    Input::state().SetAxisSettings("Nonsense", slow);  // kept nowhere
    // An unknown axis name reads back as default settings, even after a store to it.
    EXPECT_FLOAT_EQ(Input::state().axisSettings("Nonsense").gravity, AxisSettings{}.gravity);

    Input::state().SetKey(KeyCode::RightArrow, true);
    // The new sensitivity sets the ramp: 2 * 0.25 = 0.5.
    engine.Step(0.25f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5);
    Input::state().SetKey(KeyCode::RightArrow, false);
    Input::state().SetKey(KeyCode::A, true);
    // No snap: the axis swings back at the quicker of the two rates (gravity 5 here).
    engine.Step(0.05f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.25f, 1e-5);
    // The quicker rate holds beyond zero too: 0.25 - 5 * 0.1 = -0.25. Falling back to the
    // sensitivity of 2 at zero would give -0.1.
    engine.Step(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.25f, 1e-5);
    // A new input system starts from the defaults again.
    Engine second;
    // Adding this system resets what Input::state() shows, so the snap switched off above is on
    // again.
    second.AddSystem<InputSystem>();
    EXPECT_TRUE(Input::state().axisSettings("Horizontal").snap);
}

TEST(InputPadTest, StickTriggersAndButtonsFeedTheAxesAndButtons) {
    Engine engine;
    engine.AddSystem<InputSystem>();
    InputState& s = Input::state();
    // Inside the dead zone the stick says nothing; past it the rest of its travel is the range.
    s.SetPadAxis(PadAxis::LeftX, 0.15f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    s.SetPadAxis(PadAxis::LeftX, -0.6f);
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5);  // (0.6 - 0.2) / 0.8, not smoothed
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -0.5f, 1e-5);
    // Keys add to it, and the sum stays within -1..1.
    s.SetKey(KeyCode::LeftArrow, true);
    // The key part reaches -1 within these frames, and with the stick's -0.5 the plain sum would
    // be -1.5.
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    s.SetKey(KeyCode::LeftArrow, false);
    s.SetPadAxis(PadAxis::LeftX, 0.0f);
    // Right trigger is throttle, left trigger brake; both full cancel out.
    s.SetPadAxis(PadAxis::TriggerRight, 1.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    s.SetPadAxis(PadAxis::TriggerLeft, 1.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    s.SetPadAxis(PadAxis::TriggerRight, 0.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // The handbrake button ("Jump") is the south face button or the right shoulder.
    s.SetPadButton(PadButton::South, true);
    // Presses and releases can be read as soon as the state changes, before any step; the step is
    // what ends the Down edge.
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));  // a press lasts one frame
    s.SetPadButton(PadButton::South, false);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    s.SetPadButton(PadButton::RightShoulder, true);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // Start and Back are the back key, once per press.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::backPressed());
    s.SetPadButton(PadButton::Start, true);
    EXPECT_TRUE(Input::backPressed());
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::backPressed());
    // Start is still held here, so the back key answers to each button's own press and does not
    // wait for the other to be let go.
    s.SetPadButton(PadButton::Back, true);
    EXPECT_TRUE(Input::backPressed());
    // The d-pad steers like the arrow keys, through the smoothing.
    s.SetPadButton(PadButton::DpadRight, true);
    // The key part has been falling from -1 at 8 per second for six frames of 1/60 s and still
    // stands near -0.2. Reaching 0.4 therefore also needs the snap to zero on reversal: 0 + 4 *
    // 0.1.
    engine.Step(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.4f, 1e-5);
    // A pad that goes away lets everything go.
    s.SetPadAxis(PadAxis::TriggerLeft, 1.0f);
    s.ReleasePad();
    EXPECT_FALSE(Input::GetButton("Jump"));
    // The right shoulder was still held, so releasing the pad also produces the release edge.
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    // The d-pad's share is smoothed and needs time to fade: 0.4 at 8 per second takes 0.05 s, well
    // within this step.
    engine.Step(1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}
