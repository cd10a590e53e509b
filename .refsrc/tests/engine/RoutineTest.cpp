/*
 * Drives coroutines through a real Engine and checks in which frame, and in which part of it, each
 * piece of them runs. The Runner component notes its progress in a shared log, and most tests
 * compare that log, or counts taken from it, between calls to Step. StartRoutine runs a routine up
 * to its first wait before it returns, so the log can hold entries before a frame has run. The
 * engine has to exist before objects are created, which the fixture ensures by holding it as a
 * member and creating the Runner in SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled() {
        log.push_back("scaled.begin");
        co_await WaitForSeconds(1.0f);
        // Tenths of a second, rounded to a whole number, keep small float errors out of the text:
        // 2.0 s gives "scaled.end@20".
        log.push_back("scaled.end@" + std::to_string(std::lround(Time::unscaledTime() * 10)));
    }
    Routine Real() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real.end@" + std::to_string(std::lround(Time::unscaledTime() * 10)));
    }
    Routine Child() {
        log.push_back("child.begin");
        co_await NextFrame();
        log.push_back("child.end");
    }
    Routine Parent() {
        log.push_back("parent.begin");
        co_await Child();
        log.push_back("parent.after-child");
        // The lambda reads the member through `this` when it is called, so a test can release the
        // parent later by setting `flag`.
        co_await WaitUntil([this] { return flag; });
        log.push_back("parent.flag");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    // Wakes next frame and starts `count` Child routines from inside the resume, enough to make
    // the engine's routine list grow (and move) while it is being walked.
    Routine Spawner(int count) {
        co_await NextFrame();
        for (int i = 0; i < count; ++i) StartRoutine(Child());
        log.push_back("spawner.end");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        log.push_back(Time::inFixedTimeStep() ? "fixed.inside" : "fixed.outside");
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Runner* r = nullptr;
    void SetUp() override { r = &GameObject::Create("r").AddComponent<Runner>(); }
};

}  // namespace

TEST_F(RoutineTest, FirstSegmentRunsSynchronously) {
    r->StartRoutine(r->Scaled());
    EXPECT_EQ(r->log, (std::vector<std::string>{"scaled.begin"}));
}

TEST_F(RoutineTest, ScaledWaitStopsDuringPauseRealWaitDoesNot) {
    r->StartRoutine(r->Scaled());
    r->StartRoutine(r->Real());
    engine.StepFrames(0);
    for (int i = 0; i < 2; ++i) engine.Step(0.25f);
    // Both clocks stand at 0.5 s here. The four paused steps take real time to 1.5 s and leave
    // game time at 0.5 s, so the last two steps complete the scaled wait.
    Time::SetTimeScale(0.0f);  // pause for one second of real time
    for (int i = 0; i < 4; ++i) engine.Step(0.25f);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 2; ++i) engine.Step(0.25f);
    // Real routine finished at 1.0 s of real time; the scaled one needed 1.0 s of game time,
    // which is reached at 2.0 s of real time.
    EXPECT_EQ(r->log, (std::vector<std::string>{"scaled.begin", "real.end@10", "scaled.end@20"}));
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItFinishes) {
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    // One frame is enough for both: the child passes its NextFrame and ends, and the parent goes
    // on in that same frame.
    engine.Step();
    EXPECT_EQ(r->log.back(), "parent.after-child");
    engine.StepFrames(3);
    EXPECT_EQ(r->log.back(), "parent.after-child");
    r->flag = true;
    engine.Step();
    EXPECT_EQ(r->log.back(), "parent.flag");
}

TEST_F(RoutineTest, StopsByHandleAndOnDeactivation) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    engine.StepFrames(2);
    // One tick comes from the start itself and one from each of the two frames.
    EXPECT_EQ(r->log.size(), 3u);
    r->StopRoutine(h);
    EXPECT_FALSE(h.running());
    engine.StepFrames(2);
    EXPECT_EQ(r->log.size(), 3u);

    r->log.clear();
    RoutineHandle h2 = r->StartRoutine(r->Forever());
    // Deactivation ends the routine rather than suspending it. Once the object is active again the
    // log still holds just the tick from the start.
    r->gameObject().SetActive(false);
    engine.StepFrames(2);
    r->gameObject().SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(r->log.size(), 1u);
    EXPECT_FALSE(h2.running());
}

TEST_F(RoutineTest, StopsWhenOwnerDestroyed) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    GameObject::Destroy(r->gameObject());
    engine.StepFrames(2);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, FixedWaitResumesInsideTheFixedStep) {
    r->StartRoutine(r->Fixed());
    engine.Step(0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"fixed.inside"}));
}

TEST_F(RoutineTest, WaitsOnAsyncSceneLoad) {
    engine.RegisterScene("Next", [](Scene&) {});
    auto op = engine.LoadSceneAsync("Next", LoadSceneMode::Additive);
    struct Loader : Component {
        bool done = false;
        Routine Wait(std::shared_ptr<AsyncOperation> op) {
            // The qualifier is needed: inside Loader the plain name Wait finds this member
            // function first.
            co_await engine::Wait(op);
            done = true;
        }
    };
    auto& l = GameObject::Create("l").AddComponent<Loader>();
    l.StartRoutine(l.Wait(op));
    engine.StepFrames(10);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(l.done);
}

TEST_F(RoutineTest, RoutinesStartedDuringAResumeRunTheirFirstPartAtOnceAndTheRestNextFrame) {
    r->StartRoutine(r->Spawner(40));
    // Started after the spawner, so it follows it in the list and shows whether the walk survives
    // the growth caused by 40 new routines. It has ticked once here and reaches 2 in the coming
    // step.
    RoutineHandle tick = r->StartRoutine(r->Forever());
    engine.Step();
    const auto count = [&](const char* entry) { return std::count(r->log.begin(), r->log.end(), entry); };
    EXPECT_EQ(count("spawner.end"), 1);
    EXPECT_EQ(count("child.begin"), 40);
    EXPECT_EQ(count("child.end"), 0) << "a routine started in this pass waits for the next";
    EXPECT_EQ(count("tick"), 2) << "the routine after the spawner still resumed this frame";
    engine.Step();
    EXPECT_EQ(count("child.end"), 40);
    EXPECT_EQ(count("tick"), 3);
    EXPECT_TRUE(tick.running());
}
