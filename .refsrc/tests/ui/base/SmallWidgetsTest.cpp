/*
 * Checks small interface components, each on a few game objects built in the test. Most tests wire
 * public fields by hand, trigger the component by stepping the engine, toggling the object or
 * calling it directly, and read back a colour, a text or an animator parameter. The animator tests
 * build their state machines from JSON through a shared helper. Quality settings and the sound
 * controller are reached through static calls, so those tests touch state outside their own
 * objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "car/effects/game/Quality.h"
#include "car/input/GameOptions.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/base/FakeButton.h"
#include "ui/base/PlayUISoundFromAnimator.h"
#include "ui/base/ResetTriggerState.h"
#include "ui/base/SoundControllerInUI.h"
#include "ui/base/SwitchBoolState.h"
#include "ui/base/TabButton.h"
#include "ui/base/TooltipBehaviour.h"
#include "ui/base/UISounds.h"
#include "ui/base/VersionText.h"
#include "ui/base/Vignette.h"

namespace {

using namespace Orrindale::Kestova;

// The caller owns the result. Animators below are handed the raw pointer, so the owner has to be
// kept while they use it.
std::unique_ptr<engine::AnimatorController> Controller(const char* text) {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->FromJson(nlohmann::json::parse(text));
    return controller;
}

TEST(FakeButtonTest, FollowsTheRealButtonOncePerFixedStep) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Buy");
    auto& real = object.AddComponent<engine::Button>();
    auto& look = engine::GameObject::Create("Look").AddComponent<engine::Image>();
    auto& fake = look.gameObject().AddComponent<FakeButton>();
    fake.ParentButton = &real;
    fake.Background = &look;
    fake.NormalColor = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
    fake.DisabledColor = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    // Long enough for a fixed step to run, which is when the look copies the state of the real
    // button.
    engine.StepSeconds(0.05f);
    EXPECT_EQ(look.color, fake.NormalColor);
    real.interactable = false;
    engine.StepSeconds(0.05f);
    EXPECT_EQ(look.color, fake.DisabledColor);
    // Paused, no fixed step runs: the look stands still.
    real.interactable = true;
    // With time scale zero, stepping the engine still runs frames but game time does not advance.
    // The real button is interactable again, so a look that updated per frame would turn green
    // here.
    engine::Time::SetTimeScale(0.0f);
    engine.StepSeconds(0.1f);
    EXPECT_EQ(look.color, fake.DisabledColor);
}

TEST(TabButtonTest, OnAndOffPaintTheirPairs) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Tab");
    auto& background = object.AddComponent<engine::Image>();
    auto& text = engine::GameObject::Create("Label", &object.transform()).AddComponent<engine::Text>();
    auto& tab = object.AddComponent<TabButton>();
    tab.Background = &background;
    tab.Text = &text;
    tab.On();
    // Compared with the component's own colour fields, so changing the default palette does not
    // break the test.
    EXPECT_EQ(background.color, tab.ActiveBackground);
    EXPECT_EQ(text.color, tab.ActiveText);
    tab.Off();
    EXPECT_EQ(background.color, tab.InactiveBackground);
    EXPECT_EQ(text.color, tab.InactiveText);
}

TEST(VersionTextTest, NamesTheDemoAndTheVersion) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Version");
    auto& text = object.AddComponent<engine::Text>();
    object.AddComponent<VersionText>().m_VersionText = &text;
    // The text is read only after a frame has run, which gives the component its chance to fill it
    // in.
    engine.Step();
    EXPECT_EQ(text.text, std::string("Demo version: ") + engine::Application::version());
}

TEST(VignetteTest, FollowsTheQualityLevelAtOnce) {
    engine::Engine engine;
    engine::SettingsStore store;  // in memory
    // The options keep a static pointer to this local store, which is why it is set back to null
    // at the end of the test.
    GameOptions::SetStore(&store);
    Data::Quality quality;  // the vignette only from level 1 up
    // The two presets differ only in their second flag: false at level 0 and true at level 1. That
    // flag is what the effect follows.
    quality.Presets = {Data::QualityPreset{true, false, true}, Data::QualityPreset{true, true, true}};
    GameOptions::SetCurrentQuality(1);
    auto& effect = engine::GameObject::Create("Vignette").AddComponent<engine::Image>();
    auto& vignette = effect.gameObject().AddComponent<Vignette>();
    vignette.Effect = &effect;
    vignette.Quality = &quality;
    // Sets the first state from level 1. After this the effect changes inside SetCurrentQuality
    // itself, with no further Apply and no engine step.
    vignette.Apply();
    EXPECT_TRUE(effect.enabled());
    GameOptions::SetCurrentQuality(0);
    EXPECT_FALSE(effect.enabled());
    GameOptions::SetCurrentQuality(1);
    EXPECT_TRUE(effect.enabled());
    effect.gameObject().SetActive(false);  // no longer listening
    GameOptions::SetCurrentQuality(0);
    // Level 0 would have turned the effect off. It stays on because the inactive object missed the
    // change, and enabled() reports the component's own flag, not whether its object is active.
    EXPECT_TRUE(effect.enabled());
    GameOptions::SetStore(nullptr);
}

// Builds a two-state machine, Hidden and Shown, whose Shown state carries the behaviours under
// test. The system added in SetUp advances the animator when the engine steps.
class AnimatorStatesTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        // Registration comes before the JSON is read, because the states name their behaviours by
        // type.
        ASSERT_TRUE(ResetTriggerState::Register());
        ASSERT_TRUE(SwitchBoolState::Register());
        engine.AddSystem<engine::AnimatorSystem>();
        // "Shown" throws away a second Show set while it plays, and clears "Open" when left.
        controller = Controller(R"({
            "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"},
                           {"name": "Open", "type": "Bool"}],
            "states": [{"name": "Hidden"},
                       {"name": "Shown", "behaviours": [
                           {"type": "ResetTriggerState", "TriggerName": "Show", "ResetOnStateExit": true},
                           {"type": "SwitchBoolState", "BoolStateName": "Open", "NewValue": true, "SwitchOnStateEnter": true},
                           {"type": "SwitchBoolState", "BoolStateName": "Open", "NewValue": false, "SwitchOnStateExit": true}]}],
            "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]},
                            {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Hide", "mode": "If"}]}]
        })");
        animator = &engine::GameObject::Create("Tooltip").AddComponent<engine::Animator>();
        animator->SetController(controller.get());
    }
};

TEST_F(AnimatorStatesTest, StatesResetTriggersAndSwitchBools) {
    animator->SetTrigger("Show");
    // Show moves the machine from Hidden to Shown, and entering Shown sets Open to true.
    engine.Step();
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_TRUE(animator->GetBool("Open"));
    animator->SetTrigger("Show");  // a second show while shown
    animator->SetTrigger("Hide");
    // Hide takes the machine out of Shown, and leaving it clears both Show and Open. Were Show
    // still set, the Hidden to Shown condition would hold again and the tooltip would reopen.
    engine.Step();
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_FALSE(animator->GetTrigger("Show"));  // reset on leaving: it does not show again
    // Extra frames give a leftover trigger time to act, so a delayed return to Shown would be
    // caught too.
    engine.StepFrames(3);
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

TEST(AnimatorStateSettingsTest, AStateWithoutItsNameIsRefused) {
    ASSERT_TRUE(ResetTriggerState::Register());
    ASSERT_TRUE(SwitchBoolState::Register());
    // Settings are checked when the behaviour is created, so a bad state fails on loading instead
    // of silently doing nothing during play.
    EXPECT_THROW(engine::StateMachineBehaviour::Create("ResetTriggerState", nlohmann::json::object()),
                 std::invalid_argument);
    EXPECT_THROW(engine::StateMachineBehaviour::Create("SwitchBoolState", {{"BoolStateName", ""}}),
                 std::invalid_argument);
}

TEST(TooltipBehaviourTest, ShowsWhenEnabledAndFollowsShowAndHide) {
    engine::Engine engine;
    auto controller =
        Controller(R"({"parameters": [{"name": "Show", "type": "Bool"}], "states": [{"name": "Idle"}]})");
    auto& object = engine::GameObject::Create("Tooltip");
    // Inactive while the fields are set, so that the enabling below finds the animator and can
    // raise Show.
    object.SetActive(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(controller.get());
    auto& text = object.AddComponent<engine::Text>();
    auto& tooltip = object.AddComponent<TooltipBehaviour>();
    tooltip.machine = &animator;
    tooltip.text = &text;
    object.SetActive(true);
    EXPECT_TRUE(animator.GetBool("Show"));
    tooltip.Hide();
    EXPECT_FALSE(animator.GetBool("Show"));
    tooltip.SetText("HOLD TO DRIFT");
    EXPECT_EQ(text.text, "HOLD TO DRIFT");
}

TEST(PlayUISoundFromAnimatorTest, AnEventPlaysTheNamedSound) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Window");
    object.AddComponent<PlayUISoundFromAnimator>();
    engine::AnimationEventArgument argument;
    argument.present = true;
    argument.text = "Click";
    // The result of 1 means that one receiver on the object took the event.
    EXPECT_EQ(engine::AnimationEvents::Dispatch(object, "PlaySound", argument), 1);
    // The test never creates the controller; playing the sound has to bring it about. The
    // assertion also guards the dereference that follows.
    ASSERT_NE(SoundControllerInUI::Instance(), nullptr);
    EXPECT_EQ(SoundControllerInUI::Instance()->SourcePool.front()->clip(), UISounds::Click());
    // Capture starts after the valid sound, so the count covers the unknown name alone. That name
    // must log one warning and leave the pool at one source.
    engine::LogCapture log;
    argument.text = "Trumpet";
    engine::AnimationEvents::Dispatch(object, "PlaySound", argument);
    EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
    EXPECT_EQ(SoundControllerInUI::Instance()->SourcePool.size(), 1u);
}

}  // namespace
