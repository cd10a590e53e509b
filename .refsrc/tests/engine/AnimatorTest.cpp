// The animation state machine: events a step passes, transitions by condition and exit time,
// triggers, real-time animators in a paused game, restarts on activation, property tracks and
// blends, state behaviours, and controllers that are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using nlohmann::json;

namespace {

// Records the events it is called with, in order: "Name" or "Name(argument)".
class EventLog : public engine::Component {
    ENGINE_COMPONENT(EventLog)
public:
    std::vector<std::string> calls;
    // Lets Stop deactivate its own object from inside an event call, while the animator is still
    // in the middle of its step.
    bool switchOffOnStop = false;

    void Mark(const engine::AnimationEventArgument& a) {
        // `present` tells an event without an argument from one that has one. A number arrives as
        // text too: the argument 2 is recorded as "Mark(2)".
        calls.push_back(a.present ? "Mark(" + a.text + ")" : "Mark");
    }
    void Stop() {
        calls.push_back("Stop");
        if (switchOffOnStop) gameObject().SetActive(false);
    }

private:
    // Runs during static initialisation, so both functions can be found by name before a test
    // starts. The && makes the second registration depend on the first returning true.
    static inline const bool registered_ =
        engine::AnimationEvents::Register<EventLog>("Mark", &EventLog::Mark) &&
        engine::AnimationEvents::Register<EventLog>("Stop", &EventLog::Stop);
};

// Notes entries and exits of its state in a list the test owns.
std::vector<std::string>* g_transitions = nullptr;
// Writes through g_transitions without a null check, so a test whose controller uses this
// behaviour must point it at a list before the state is entered.
class NoteState : public engine::StateMachineBehaviour {
public:
    explicit NoteState(std::string label) : label_(std::move(label)) {}
    void OnStateEnter(engine::Animator&, int) override { g_transitions->push_back("enter " + label_); }
    void OnStateExit(engine::Animator&, int) override { g_transitions->push_back("exit " + label_); }

private:
    std::string label_;
};
// Also runs at static initialisation. The factory gets the behaviour's JSON settings, where
// "label" sits beside "type"; a missing label becomes "?".
const bool kNoteRegistered = engine::StateMachineBehaviour::Register("NoteState", [](const json& settings) {
    return std::make_unique<NoteState>(settings.value("label", std::string("?")));
});

// Shared by clips and controllers of all tests here, so paths run on as tests/anim/1, tests/anim/2
// and so on, and no asset replaces one from an earlier test.
int g_assets = 0;

// Registers a clip or controller under a fresh path and returns that path.
template <class T>
std::string Asset(const json& doc) {
    std::string path = "tests/anim/" + std::to_string(++g_assets);
    auto asset = std::make_unique<T>();
    // FromJson throws on a description it refuses, so a bad asset never reaches Resources. A
    // controller looks its clips up by path, which is why the tests register the clips first.
    asset->FromJson(doc);
    engine::Resources::Add<T>(path, std::move(asset));
    return path;
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine and animator
// system. The pointers stay null until Make fills them.
class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() { engine.AddSystem<engine::AnimatorSystem>(); }

    // An object with an animator on `controller` and an event log; the child "Panel" is there to be
    // animated by path.
    engine::Animator& Make(const std::string& controller) {
        object = &engine::GameObject::Create("Popup");
        panel = &engine::GameObject::Create("Panel");
        panel->transform().SetParent(&object->transform());
        log = &object->AddComponent<EventLog>();
        auto& animator = object->AddComponent<engine::Animator>();
        // The controller comes last, when the child, the event log and the animator are all in
        // place for it to work on.
        animator.SetController(engine::Resources::Load<engine::AnimatorController>(controller));
        return animator;
    }

    // The member shares its name with the namespace. `engine::X` still works inside the tests,
    // because lookup before `::` ignores variables, while `engine.` reaches this object.
    engine::Engine engine;
    engine::GameObject* object = nullptr;
    engine::GameObject* panel = nullptr;
    EventLog* log = nullptr;
};

// An event without an argument, so Mark records it as plain "Mark".
json Event(float time, const char* function) {
    return {{"time", time}, {"function", function}};
}

// The events are listed out of order on purpose and must fire by time. A step of 2.3 over a clip
// of length 1 passes 0, 0.25, 0.75, 1, 1.25, 1.75, 2 and 2.25, which makes eight calls; the event
// at 0 counts on entry as well as at the start of each new lap.
TEST_F(AnimatorTest, EveryEventAStepPassesFiresInOrderAcrossLaps) {
    const std::string loop =
        Asset<engine::AnimationClip>({{"length", 1.0},
                                      {"loop", true},
                                      {"events",
                                       {{{"time", 0.75}, {"function", "Mark"}, {"argument", "c"}},
                                        {{"time", 0.0}, {"function", "Mark"}, {"argument", "a"}},
                                        {{"time", 0.25}, {"function", "Mark"}, {"argument", 2}}}}});
    const std::string controller =
        Asset<engine::AnimatorController>({{"states", {{{"name", "Spin"}, {"clip", loop}}}}});
    engine::Animator& animator = Make(controller);

    animator.Step(2.3f);  // one long frame: the entry, two whole laps and a bit
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Mark(a)", "Mark(2)", "Mark(c)", "Mark(a)", "Mark(2)",
                                                    "Mark(c)", "Mark(a)", "Mark(2)"}));
    log->calls.clear();
    animator.Step(0.45f);  // 2.3 -> 2.75: the event at exactly the step's end fires, once
    EXPECT_EQ(log->calls, std::vector<std::string>{"Mark(c)"});
    // Goes from 2.75 to 2.95. The start of a step is not part of it, otherwise the event at 2.75
    // would fire a second time.
    animator.Step(0.2f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Mark(c)"});
    // Normalized time keeps the completed laps of a looping clip in its whole part and does not
    // wrap back to 0.95.
    EXPECT_NEAR(animator.NormalizedTime(), 2.95f, 1e-5f);
}

// exitTime is a fraction of the clip: 1.0 of a 0.5 s clip is reached at 0.5 s. Without a
// "duration" the change is immediate, so Show's exit is noted before Idle's entry and the
// remaining 0.2 s of the step go to Idle.
TEST_F(AnimatorTest, AnExitTimeLeavesMidStepAndTheNextStateTakesTheRest) {
    const std::string show = Asset<engine::AnimationClip>(
        {{"length", 0.5}, {"events", {Event(0.0f, "Mark"), Event(0.4f, "Stop")}}});
    const std::string idle =
        Asset<engine::AnimationClip>({{"length", 1.0},
                                      {"events",
                                       {{{"time", 0.0}, {"function", "Mark"}, {"argument", "idle"}},
                                        {{"time", 0.3}, {"function", "Mark"}, {"argument", "late"}}}}});
    const std::string controller = Asset<engine::AnimatorController>(
        {{"states",
          {{{"name", "Show"}, {"clip", show}, {"behaviours", {{{"type", "NoteState"}, {"label", "show"}}}}},
           {{"name", "Idle"}, {"clip", idle}, {"behaviours", {{{"type", "NoteState"}, {"label", "idle"}}}}}}},
         {"transitions", {{{"from", "Show"}, {"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1.0}}}}});
    std::vector<std::string> transitions;
    // Has to be set before Make, since entering the default state already writes to this list.
    g_transitions = &transitions;
    engine::Animator& animator = Make(controller);

    animator.Step(0.7f);  // 0.5 s of Show, then 0.2 s of Idle: Idle's event at 0.3 is still ahead
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Mark", "Stop", "Mark(idle)"}));
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);
    EXPECT_EQ(transitions, (std::vector<std::string>{"enter show", "exit show", "enter idle"}));
    // Idle moves from 0.2 to 0.35 and so passes its event at 0.3.
    animator.Step(0.15f);
    EXPECT_EQ(log->calls.back(), "Mark(late)");
    // The list is local to this test, so the global must not keep pointing at it.
    g_transitions = nullptr;
}

// No defaultState is given, so the machine starts in the first state listed, Hidden. Its only way
// out tests Ready, which leaves the Show trigger untouched until Waiting is reached.
TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    const std::string controller = Asset<engine::AnimatorController>(
        {{"parameters", {{{"name", "Show"}, {"type", "Trigger"}}, {{"name", "Ready"}, {"type", "Bool"}}}},
         {"states", {{{"name", "Hidden"}}, {{"name", "Waiting"}}, {{"name", "Shown"}}}},
         {"transitions",
          {{{"from", "Hidden"},
            {"to", "Waiting"},
            {"conditions", {{{"parameter", "Ready"}, {"mode", "If"}}}}},
           {{"from", "Waiting"},
            {"to", "Shown"},
            {"conditions", {{{"parameter", "Show"}, {"mode", "If"}}}}}}}});
    engine::Animator& animator = Make(controller);

    animator.SetTrigger("Show");  // nothing in Hidden uses it
    animator.Step(0.1f);
    EXPECT_TRUE(animator.IsInState("Hidden"));
    EXPECT_TRUE(animator.GetTrigger("Show"));
    animator.SetBool("Ready", true);
    animator.Step(0.1f);  // Hidden -> Waiting -> Shown in one step, the trigger used on the way
    EXPECT_TRUE(animator.IsInState("Shown"));
    EXPECT_FALSE(animator.GetTrigger("Show"));

    // Play goes back to Waiting without a transition. With the trigger set and then reset, the
    // condition for Shown is false and the state has to stay.
    animator.Play("Waiting");
    animator.SetTrigger("Show");
    animator.ResetTrigger("Show");
    animator.Step(0.1f);
    EXPECT_TRUE(animator.IsInState("Waiting"));
}

// Two animators on the same object run the same controller and differ only in updateMode, so any
// difference in their progress comes from the time scale.
TEST_F(AnimatorTest, ARealTimeAnimatorRunsWhileTheGameStandsStill) {
    const std::string clip = Asset<engine::AnimationClip>({{"length", 10.0}});
    const std::string controller =
        Asset<engine::AnimatorController>({{"states", {{{"name", "Run"}, {"clip", clip}}}}});
    engine::Animator& scaled = Make(controller);
    engine::Animator& unscaled = object->AddComponent<engine::Animator>();
    unscaled.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    unscaled.SetController(engine::Resources::Load<engine::AnimatorController>(controller));

    engine::Time::SetTimeScale(0.0f);
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(scaled.NormalizedTime(), 0.0f);
    // Sixty frames are about one second. Multiplying by the clip length of 10 turns normalized
    // time back into seconds, and 0.02 allows for roughly one frame of difference.
    EXPECT_NEAR(unscaled.NormalizedTime() * 10.0f, 1.0f, 0.02f);
    engine::Time::SetTimeScale(0.5f);
    engine.StepFrames(60);
    // At half speed the same sixty frames add only 0.5 s to the scaled animator, which had stood
    // at 0 until now.
    EXPECT_NEAR(scaled.NormalizedTime() * 10.0f, 0.5f, 0.02f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, ActivatingTheObjectRestartsTheDefaultStateAndParameters) {
    const std::string clip =
        Asset<engine::AnimationClip>({{"length", 1.0}, {"events", {Event(0.0f, "Mark")}}});
    const std::string controller = Asset<engine::AnimatorController>(
        {{"parameters",
          {{{"name", "Count"}, {"type", "Int"}, {"default", 3}}, {{"name", "Go"}, {"type", "Trigger"}}}},
         {"states", {{{"name", "Start"}, {"clip", clip}}, {{"name", "Later"}}}},
         {"transitions",
          {{{"from", "Start"}, {"to", "Later"}, {"conditions", {{{"parameter", "Go"}, {"mode", "If"}}}}}}}});
    engine::Animator& animator = Make(controller);
    engine.StepFrames(2);
    // Two frames but one call: the event at 0 belongs to entering the state and does not repeat
    // while the state goes on.
    EXPECT_EQ(log->calls.size(), 1u);
    animator.SetInteger("Count", 9);
    animator.SetTrigger("Go");
    engine.StepFrames(1);
    ASSERT_TRUE(animator.IsInState("Later"));

    object->SetActive(false);
    object->SetActive(true);
    // Checked before another frame is stepped, so the reset has to come from the activation
    // itself. Count falls back from 9 to its declared default of 3.
    EXPECT_TRUE(animator.IsInState("Start"));
    EXPECT_EQ(animator.GetInteger("Count"), 3);
    EXPECT_FALSE(animator.GetTrigger("Go"));
    engine.StepFrames(1);
    EXPECT_EQ(log->calls.size(), 2u);  // its event at 0 fires again
}

// The step of 1.0 covers both events, at 0.2 and at 0.5. Stop deactivates the object during the
// first call, so the rest of the step is dropped and Mark is not called.
TEST_F(AnimatorTest, AnEventThatSwitchesTheObjectOffEndsTheStep) {
    const std::string clip = Asset<engine::AnimationClip>(
        {{"length", 1.0}, {"events", {Event(0.2f, "Stop"), Event(0.5f, "Mark")}}});
    const std::string controller =
        Asset<engine::AnimatorController>({{"states", {{{"name", "A"}, {"clip", clip}}}}});
    engine::Animator& animator = Make(controller);
    log->switchOffOnStop = true;
    animator.Step(1.0f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Stop"});
    EXPECT_FALSE(object->activeSelf());
}

// Each key is its time followed by the values: {1, 2, 4, 1} means scale (2, 4, 1) at time 1. A
// track without "path" drives the animator's own object, and a "step" track holds its value
// instead of interpolating.
TEST_F(AnimatorTest, TracksDriveTheObjectAndItsChildrenAndBlendOverATransition) {
    const std::string grow = Asset<engine::AnimationClip>(
        {{"length", 1.0},
         {"tracks",
          {{{"path", "Panel"}, {"property", "scale"}, {"keys", {{0, 0, 0, 1}, {1, 2, 4, 1}}}},
           {{"property", "position"}, {"step", true}, {"keys", {{0, 0, 0, 0}, {0.5, 5, 0, 0}}}},
           {{"path", "Panel"}, {"property", "active"}, {"step", true}, {"keys", {{0, 1}, {0.75, 0}}}}}}});
    const std::string shrink = Asset<engine::AnimationClip>(
        {{"length", 1.0},
         {"tracks", {{{"path", "Panel"}, {"property", "scale"}, {"keys", {{0, 0, 0, 0}, {1, 0, 0, 0}}}}}}});
    const std::string controller = Asset<engine::AnimatorController>(
        {{"parameters", {{{"name", "Hide"}, {"type", "Trigger"}}}},
         {"states", {{{"name", "Grow"}, {"clip", grow}}, {{"name", "Shrink"}, {"clip", shrink}}}},
         {"transitions",
          {{{"from", "Grow"},
            {"to", "Shrink"},
            {"duration", 0.2},
            {"conditions", {{{"parameter", "Hide"}, {"mode", "If"}}}}}}}});
    engine::Animator& animator = Make(controller);

    animator.Step(0.25f);
    // A quarter of the way from (0, 0, 1) to (2, 4, 1): x is 0.25 * 2 = 0.5 and y is 0.25 * 4 = 1.
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(panel->transform().localScale().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 0.0f);  // held until its next key
    animator.Step(0.25f);
    // At 0.5 the step lands exactly on the second position key, which already counts. The panel's
    // active track does not change until 0.75.
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 5.0f);
    EXPECT_TRUE(panel->activeSelf());
    // Brings Grow to 0.8, past the key at 0.75 that switches the panel off.
    animator.Step(0.3f);
    EXPECT_FALSE(panel->activeSelf());

    animator.SetTrigger("Hide");
    animator.Step(0.1f);  // half way through the blend: Grow at 0.9 (1.8) against Shrink's 0
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(panel->transform().localScale().x, 0.9f, 1e-4f);
    // Completes the 0.2 of blending, after which Shrink alone sets the scale.
    animator.Step(0.1f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.IsInState("Shrink"));
    EXPECT_NEAR(panel->transform().localScale().x, 0.0f, 1e-5f);
}

// A description that must not load, paired with the exact text of the exception it has to cause.
struct Refusal {
    json doc;
    const char* fault;
};

// The template parameter hides the Asset function above, so inside here Asset is the type under
// test. Only std::invalid_argument is caught; another exception type escapes and fails the test.
template <class Asset>
void ExpectRefused(const Refusal& c) {
    engine::LogCapture quiet;
    Asset asset;
    try {
        asset.FromJson(c.doc);
        ADD_FAILURE() << "accepted: " << c.doc.dump();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), c.fault);
    }
}

// Indices in the messages count from 0, so "state 1" is the second state. Cases are built to have
// a single fault, for example the transition to the missing B has an exit time so that it is not
// refused for lacking one.
TEST(AnimatorControllerTest, ADescriptionThatCannotPlayIsRefusedWithItsFault) {
    const std::string clip = Asset<engine::AnimationClip>({{"length", 1.0}});
    const Refusal controllers[] = {
        {{{"states", json::array()}}, "no states"},
        {{{"states", {{{"name", "A"}}, {{"name", "A"}}}}}, "state 1: 'A' is named twice"},
        {{{"states", {{{"name", "A"}, {"clip", "tests/anim/missing"}}}}},
         "state 0: clip 'tests/anim/missing' does not load"},
        {{{"states", {{{"name", "A"}}}}, {"defaultState", "B"}}, "defaultState 'B' is not a state"},
        {{{"states", {{{"name", "A"}}}},
          {"transitions", {{{"from", "A"}, {"to", "B"}, {"hasExitTime", true}}}}},
         "transition 0: 'B' is not a state"},
        {{{"states", {{{"name", "A"}}}},
          {"transitions",
           {{{"from", "Any"}, {"to", "A"}, {"conditions", {{{"parameter", "X"}, {"mode", "If"}}}}}}}},
         "transition 0: parameter 'X' does not exist"},
        {{{"states", {{{"name", "A"}}}}, {"transitions", {{{"from", "A"}, {"to", "A"}}}}},
         "transition 0 has neither an exit time nor a condition: it would fire every frame"},
        {{{"parameters", {{{"name", "P"}, {"type", "Vector"}}}},
          {"states", {{{"name", "A"}, {"clip", clip}}}}},
         "parameter 0: type 'Vector' is not Float, Int, Bool or Trigger"},
    };
    for (const Refusal& c : controllers) ExpectRefused<engine::AnimatorController>(c);
    // The first key decides how many values a track has: {0, 1, 1} sets two, so {1, 1} with one
    // value is refused. The length 1e39 fits a double but lies beyond the largest float, about
    // 3.4e38, and so counts as not finite.
    const Refusal clips[] = {
        {{{"tracks", {{{"property", "scale"}, {"keys", {{0, 1, 1}, {1, 1}}}}}}},
         "track 0 key 1 has 1 values, not 2"},
        {{{"tracks", {{{"property", "scale"}, {"keys", {{1, 1}, {0, 1}}}}}}},
         "track 0 key 1 comes before the key ahead of it"},
        {{{"events", {{{"time", -1}, {"function", "X"}}}}}, "event 0 comes before the clip starts"},
        {{{"length", 1e39}}, "length is not a finite number"},
    };
    for (const Refusal& c : clips) ExpectRefused<engine::AnimationClip>(c);
}

}  // namespace
