// The wall clock against the engine's own clocks: run time moves it, a suspend and a change of the
// device's clock move it without moving the game, and input scripts do both.
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Checks a wall clock of whole Unix seconds that belongs to the current engine and advances with
// its run time. Most tests set it to a fixed start, step 1/60 s frames and compare exact seconds,
// so the speed of the machine does not matter. Suspends, shifts and pins are then applied, and the
// engine's other clocks are compared with a copy taken before, or with a second engine stepped the
// same number of frames. The script tests reach the same operations through parsed input lines.
constexpr std::int64_t kStart = 1'767'225'600;  // 2026-01-01 00:00:00 UTC

// An independent reading to compare with, rounded down to whole seconds as the wall clock is.
std::int64_t SystemNow() {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

// What a component hears of the pause, with the wall clock as it read then.
class PauseListener : public Component {
public:
    // Reads the clock inside the callback, which shows whether the pause was announced before or
    // after time moved.
    void OnApplicationPause(bool paused) override { heard.push_back({paused, WallClock::Now()}); }
    struct Heard {
        bool paused;
        std::int64_t at;
    };
    std::vector<Heard> heard;
};

// The system-level counterpart: systems are told of a pause as components are, and only the order
// of the calls is kept here.
class PauseSystem : public System {
public:
    void ApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

}  // namespace

// Digits only, leading zeros allowed, from 0 to kLatest. The value one past kLatest is refused, as
// is a string of nines too large for 64 bits, which must not wrap into range.
TEST(WallClockTest, ParsesWholeUnixSecondsInRangeOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"1767225600", kStart},
        {"253402300799", WallClock::kLatest},
        {"000042", 42},
        {"253402300800", std::nullopt},
        {"999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e9", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WallClock::ParseUnixSeconds(c.text), c.value) << c.text;
}

TEST(WallClockTest, WithoutAnEngineAndOnANewOneItReadsTheSystemTime) {
    // The current engine is shared state, so one still alive here would answer in place of the
    // system clock.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    // The reading is bracketed by two of the system clock because a second may turn over between
    // the calls; testing for equality would fail now and then.
    std::int64_t before = SystemNow();
    std::int64_t now = WallClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, SystemNow());

    Engine engine;
    before = SystemNow();
    now = WallClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, SystemNow());
}

TEST(WallClockTest, RunsOnTheEnginesRunTimeFromItsStart) {
    Engine engine;  // headless: 1/60 s a frame, however fast the machine is
    WallClock::SetTo(kStart);
    EXPECT_EQ(WallClock::Now(), kStart);
    // 59/60 s is about 0.983 s, and fractions are dropped rather than rounded. The 60th frame
    // completes the second.
    engine.StepFrames(59);
    EXPECT_EQ(WallClock::Now(), kStart);  // 59/60 s: still the first second
    engine.Step();
    EXPECT_EQ(WallClock::Now(), kStart + 1);
    engine.StepSeconds(2.0f);
    EXPECT_EQ(WallClock::Now(), kStart + 3);
    // A paused game (time scale 0) is still running.
    engine.clock.timeScale = 0.0f;
    // Time scale stops game time only. Run time still gains a second, and the wall clock with it.
    engine.StepSeconds(1.0f);
    EXPECT_EQ(WallClock::Now(), kStart + 4);
}

TEST(WallClockTest, ASuspendMovesTheUnscaledClocksButNotTheGame) {
    Engine reference;  // the same frames without the suspend
    Engine engine;     // the newer engine is the current one
    // Both engines advance together, so that from here on the suspend is the only difference
    // between them.
    for (Engine* e : {&reference, &engine}) e->StepFrames(30);
    WallClock::SetTo(kStart);
    auto& listener = GameObject::Create("listener").AddComponent<PauseListener>();
    auto& system = engine.AddSystem<PauseSystem>();
    // Needed before the suspend: the component has to have started to hear the pause. It also
    // brings this engine to 31 frames, against 30 for the reference.
    engine.Step();  // the listener starts

    // A copy, not a reference, so the values from before the suspend survive it.
    const Engine::Clock before = engine.clock;
    ASSERT_TRUE(engine.Suspend(86'400.0));
    EXPECT_EQ(WallClock::Now(), kStart + 86'400);
    EXPECT_DOUBLE_EQ(engine.clock.unscaledTime, before.unscaledTime + 86'400.0);
    EXPECT_DOUBLE_EQ(engine.clock.realtime, before.realtime + 86'400.0);
    // Compared exactly, unlike the two clocks above: a suspend must not touch run time, game time
    // or the step and frame counts.
    EXPECT_EQ(engine.clock.runTime, before.runTime);
    EXPECT_EQ(engine.clock.time, before.time);
    EXPECT_EQ(engine.clock.fixedStepCount, before.fixedStepCount);
    EXPECT_EQ(engine.clock.frameCount, before.frameCount);
    // Paused before the clock moved, resumed after.
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_TRUE(listener.heard[0].paused);
    // Only 1/60 s has run since the clock was set, so the pause is still heard at the starting
    // second.
    EXPECT_EQ(listener.heard[0].at, kStart);
    EXPECT_FALSE(listener.heard[1].paused);
    EXPECT_EQ(listener.heard[1].at, kStart + 86'400);
    EXPECT_EQ(system.heard, (std::vector<bool>{true, false}));

    // The next frame's unscaled delta carries the time away; the frame after is ordinary again.
    engine.Step();
    // Two frames, for the one that started the listener and the one after the suspend, which
    // brings both engines to 32.
    reference.StepFrames(2);
    // Near 86,400 a float can only step by about 0.008, so 1/60 s cannot be held exactly and the
    // tolerance has to be this wide.
    EXPECT_NEAR(engine.clock.unscaledDeltaTime, 86'400.0f + 1.0f / 60.0f, 0.01f);
    // The day away reaches only the unscaled delta. Game code still sees an ordinary frame and
    // does not try to catch up.
    EXPECT_FLOAT_EQ(engine.clock.deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(engine.clock.time, reference.clock.time);
    EXPECT_EQ(engine.clock.fixedStepCount, reference.clock.fixedStepCount);
    EXPECT_EQ(engine.clock.runTime, reference.clock.runTime);
    EXPECT_DOUBLE_EQ(engine.clock.unscaledTime, reference.clock.unscaledTime + 86'400.0);
    engine.Step();
    EXPECT_FLOAT_EQ(engine.clock.unscaledDeltaTime, 1.0f / 60.0f);
}

TEST(WallClockTest, ASuspendOutOfRangeDoesNothing) {
    Engine engine;
    WallClock::SetTo(kStart);
    auto& listener = GameObject::Create("listener").AddComponent<PauseListener>();
    engine.Step();
    const double before = engine.clock.unscaledTime;
    // NaN is listed because it compares false with everything, so a check that only asks whether
    // the value is too small or too large would let it through.
    for (double seconds : {0.0, -1.0, 1e9 + 1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(engine.Suspend(seconds)) << seconds;
    }
    EXPECT_EQ(engine.clock.unscaledTime, before);
    EXPECT_EQ(WallClock::Now(), kStart);
    // A refused suspend must not announce a pause either; a component told of one would never hear
    // the resume.
    EXPECT_TRUE(listener.heard.empty());
    // The upper limit itself is allowed.
    EXPECT_TRUE(engine.Suspend(1e9));
    EXPECT_EQ(WallClock::Now(), kStart + 1'000'000'000);
}

// The result is held between 0 and kLatest. A shift of half a second from a whole second is kept
// as a fraction and does not show.
TEST(WallClockTest, AClockChangeMovesOnlyTheWallClockAndStaysInRange) {
    struct Case {
        const char* name;
        std::int64_t start;
        double shift;
        std::int64_t expected;
    } cases[] = {
        {"an hour on", kStart, 3600.0, kStart + 3600},
        {"an hour back", kStart, -3600.0, kStart - 3600},
        {"back before 1970", 100, -1e12, 0},
        {"on past the latest", WallClock::kLatest - 10, 1e12, WallClock::kLatest},
        {"a fraction", kStart, 0.5, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // One frame first, so the engine's clocks are no longer zero when they are compared.
        engine.Step();
        WallClock::SetTo(c.start);
        const Engine::Clock before = engine.clock;
        WallClock::Shift(c.shift);
        EXPECT_EQ(WallClock::Now(), c.expected);
        EXPECT_EQ(engine.clock.unscaledTime, before.unscaledTime);
        EXPECT_EQ(engine.clock.runTime, before.runTime);
        EXPECT_EQ(engine.clock.time, before.time);
    }
    // Turned back to 1970, it runs on from there.
    Engine engine;
    WallClock::SetTo(5);
    // 5 - 100 stops at 0 and the missing 95 s are forgotten. Two seconds later the clock reads 2;
    // had the debt been kept, it would still be below zero.
    WallClock::Shift(-100.0);
    engine.StepSeconds(2.0f);
    EXPECT_EQ(WallClock::Now(), 2);
    // Setting the clock replaces whatever earlier shifts left behind.
    WallClock::SetTo(kStart);
    EXPECT_EQ(WallClock::Now(), kStart);
}

// A pin hides the clock without stopping it. The 3 s of run time, the 100 s suspend and the 1000 s
// shift still add up underneath and appear when the pin is removed.
TEST(WallClockTest, APinnedClockStandsStillUntilUnpinned) {
    Engine engine;
    WallClock::SetTo(kStart);
    WallClock::Pin(42);
    engine.StepSeconds(3.0f);
    engine.Suspend(100.0);
    WallClock::Shift(1000.0);
    EXPECT_EQ(WallClock::Now(), 42);
    WallClock::Pin(std::nullopt);
    EXPECT_EQ(WallClock::Now(), kStart + 3 + 100 + 1000);
    // Each engine has its own clock: a new one reads the system time again.
    {
        Engine other;
        // One second of slack, because the system clock may turn over between the two readings
        // being compared.
        EXPECT_GE(WallClock::Now(), SystemNow() - 1);
    }
    // Once the inner engine is gone the outer one is current again, its clock unaffected.
    EXPECT_EQ(WallClock::Now(), kStart + 3 + 100 + 1000);
}

// A sign makes a shift and "=" sets an absolute time; the amount keeps the sign of a shift. The
// largest time, 253402300799, fits a double exactly, so amounts can be compared without tolerance.
TEST(WallClockScriptTest, ParsesSuspendAndClockLines) {
    struct Case {
        const char* text;
        InputCommand::Kind kind;
        double amount;
    } good[] = {
        {"1 suspend 86400", InputCommand::Kind::Suspend, 86400.0},
        {"1 suspend 0.25", InputCommand::Kind::Suspend, 0.25},
        {"1 suspend 1e9", InputCommand::Kind::Suspend, 1e9},
        {"1 clock +3600", InputCommand::Kind::ClockShift, 3600.0},
        {"1 clock -1.5", InputCommand::Kind::ClockShift, -1.5},
        {"1 clock =0", InputCommand::Kind::ClockSet, 0.0},
        {"1 clock =253402300799", InputCommand::Kind::ClockSet, 253402300799.0},
    };
    for (const Case& c : good) {
        std::string error;
        auto script = InputScript::Parse(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->commands().size(), 1u);
        EXPECT_EQ(script->commands()[0].kind, c.kind) << c.text;
        EXPECT_EQ(script->commands()[0].amount, c.amount) << c.text;
    }
    const std::string suspend = "input script line 1: suspend takes seconds, more than 0 and at most 1e9";
    const std::string clock = "input script line 1: clock takes +SECONDS, -SECONDS or =UNIXTIME";
    // Reported once the word starts with "=", even with nothing after it. In "= 5" the number is a
    // separate word, so that line gets the general clock message.
    const std::string set = "input script line 1: clock =T takes Unix seconds from 0 to 253402300799";
    struct Bad {
        const char* text;
        // A reference to one of the three strings above, which therefore have to outlive the
        // table.
        const std::string& error;
    } bad[] = {
        {"1 suspend 0", suspend},       {"1 suspend -5", suspend},  {"1 suspend 1000000001", suspend},
        {"1 suspend nan", suspend},     {"1 suspend inf", suspend}, {"1 suspend", suspend},
        {"1 suspend 1 2", suspend},     {"1 clock 3600", clock},    {"1 clock +", clock},
        {"1 clock +-5", clock},         {"1 clock ++5", clock},     {"1 clock +inf", clock},
        {"1 clock -nan", clock},        {"1 clock +1e12", clock},   {"1 clock", clock},
        {"1 clock = 5", clock},         {"1 clock =-1", set},       {"1 clock =1.5", set},
        {"1 clock =253402300800", set}, {"1 clock =", set},
    };
    for (const Bad& c : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Script times are run time: a suspend in the middle moves no later line.
TEST(WallClockScriptTest, ScriptLinesSuspendAndChangeTheClockOnRunTime) {
    Engine engine;
    auto& input = engine.AddSystem<InputSystem>();
    WallClock::SetTo(kStart);
    std::string error;
    // At 0.5 s the suspend pushes unscaled time past 86,400 s. Were the lines timed by that clock,
    // the remaining three would be due at once.
    auto script = InputScript::Parse("0.5 suspend 86400\n1 clock -3600\n1.5 clock =1000\n2 key C\n", error);
    ASSERT_TRUE(script) << error;
    input.Play(*script);
    while (engine.clock.runTime < 0.5 - 1e-9) engine.Step();
    EXPECT_EQ(WallClock::Now(), kStart + 86'400);
    const double unscaledAfterSuspend = engine.clock.unscaledTime;
    EXPECT_GT(unscaledAfterSuspend, 86'400.0);
    // The key line is due at 2 s of run time and must not have fired yet.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::C));
    while (engine.clock.runTime < 1.0 - 1e-9) engine.Step();
    // One second of running, a day suspended and an hour turned back.
    EXPECT_EQ(WallClock::Now(), kStart + 86'400 + 1 - 3600);
    while (engine.clock.runTime < 1.5 - 1e-9) engine.Step();
    EXPECT_EQ(WallClock::Now(), 1000);
    while (!Input::GetKeyDown(KeyCode::C)) engine.Step();
    EXPECT_NEAR(engine.clock.runTime, 2.0, 1.0 / 60.0 + 1e-6);
    // Half a second has run since the clock was set to 1000, which does not show yet. After one
    // more second the total is 1.5 s, so the clock reads 1001.
    EXPECT_EQ(WallClock::Now(), 1000);
    engine.StepSeconds(1.0f);
    EXPECT_EQ(WallClock::Now(), 1001);
}
