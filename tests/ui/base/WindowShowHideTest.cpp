/*
 * Opens and closes windows and popups and listens to the interface sounds they play. A window
 * waits a short delay before its first show, plays its clip, signals its animator and, on closing,
 * stays active long enough for the hide to be seen. The sounds go to one shared player, made on
 * first use, which takes an idle source from its pool or adds a new one. The tests step whole
 * frames, and the times they check lie on either side of a delay and not exactly on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "ui/base/Popup.h"
#include "ui/base/SoundControllerInUI.h"
#include "ui/base/UISounds.h"
#include "ui/base/WindowWithShowHideAnimators.h"

namespace {

using Orrindale::Kestova::Popup;
using Orrindale::Kestova::SoundControllerInUI;
using Orrindale::Kestova::UISounds;
using Orrindale::Kestova::WindowWithShowHideAnimators;

class WindowShowHideTest : public ::testing::Test {
protected:
    engine::Engine engine;
    WindowWithShowHideAnimators* window = nullptr;

    // The window starts inactive, so Open is what activates it. The two clips differ, which lets a
    // test tell which sound was played.
    void SetUp() override {
        auto& object = engine::GameObject::Create("Window");
        window = &object.AddComponent<WindowWithShowHideAnimators>();
        window->ShowClip = UISounds::WhooshIn();
        window->HideClip = UISounds::WhooshOut();
        object.SetActive(false);
    }

    // Real seconds in frames of 1/60 s.
    void Run(float seconds) {
        // Rounding matters because a product such as 0.1 * 60 need not be exactly 6 in floating
        // point; truncating could lose a frame. So 0.25 s is 15 frames and 0.1 s is 6.
        for (long frames = std::lround(seconds * 60.0f); frames > 0; --frames) engine.Step(1.0f / 60.0f);
    }

    // Zero when no player exists yet, and asking does not create one, so a test can call it before
    // the first sound.
    static int PlayingSources() {
        SoundControllerInUI* player = SoundControllerInUI::Instance();
        if (player == nullptr) return 0;
        int playing = 0;
        for (const auto& source : player->SourcePool) playing += source && source->isPlaying() ? 1 : 0;
        return playing;
    }
};

TEST_F(WindowShowHideTest, ShowAndHideRunInRealTimeWhileTheGameIsPaused) {
    // Scaled time stands still from here on; whatever still moves in this test runs on real time.
    engine::Time::SetTimeScale(0.0f);
    window->Open();
    EXPECT_TRUE(window->gameObject().activeSelf());
    Run(0.25f);
    EXPECT_FALSE(window->IsInitialized());  // still waiting the first-show delay
    EXPECT_EQ(SoundControllerInUI::Instance(), nullptr);
    // 21 frames in total, or 0.35 s. The first show therefore starts somewhere between 0.25 s and
    // 0.35 s after Open.
    Run(0.1f);
    EXPECT_TRUE(window->IsInitialized());
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(PlayingSources(), 1);  // the show sound, made on first use

    window->Close();
    // Close does not deactivate the object at once. It is still active after 0.25 s and gone by
    // 0.35 s, which leaves time for a hide animation.
    EXPECT_TRUE(window->gameObject().activeSelf());
    Run(0.25f);
    EXPECT_TRUE(window->gameObject().activeSelf());
    Run(0.1f);
    EXPECT_FALSE(window->gameObject().activeSelf());

    // Only the very first show waits.
    window->Open();
    EXPECT_FALSE(window->IsAnimating());
}

TEST_F(WindowShowHideTest, ClosingDuringTheFirstShowDelayCancelsTheShowButStillHidesOnTime) {
    window->Open();
    Run(0.1f);
    window->Close();
    // Now 0.35 s after Open, when the show would have started, but only 0.25 s after Close. The
    // window is still active because the hide is timed from Close.
    Run(0.25f);
    EXPECT_TRUE(window->gameObject().activeSelf());
    // 0.35 s after Close, the same time a hide takes after a completed show.
    Run(0.1f);
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FALSE(window->IsInitialized());  // the show never ran
    EXPECT_EQ(PlayingSources(), 1);         // the hide sound only
    ASSERT_NE(SoundControllerInUI::Instance(), nullptr);
    EXPECT_EQ(SoundControllerInUI::Instance()->SourcePool.front()->clip(), UISounds::WhooshOut());
}

// Two states joined by two triggers, so being in Shown or Hidden tells which trigger reached the
// animator last.
TEST_F(WindowShowHideTest, TheAnimatorHearsShowAndHide) {
    engine.AddSystem<engine::AnimatorSystem>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}],
        "states": [{"name": "Hidden"}, {"name": "Shown"}],
        "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]},
                        {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Hide", "mode": "If"}]}]
    })"));
    auto& animator = window->gameObject().AddComponent<engine::Animator>();
    // With the time scale at zero, an animator on scaled time would not advance.
    animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    animator.SetController(controller.get());
    engine::Time::SetTimeScale(0.0f);
    window->Open();
    // Beyond the first-show delay, so the Show trigger has been sent.
    Run(0.4f);
    EXPECT_TRUE(animator.IsInState("Shown"));
    window->Close();
    // Looked at early on purpose: 0.1 s after Close the window is still active, so the animator
    // has just had time to react to Hide.
    Run(0.1f);
    EXPECT_TRUE(animator.IsInState("Hidden"));
}

// Follows the pool through its life: nothing for a null clip, one source for the first sound, a
// second while the first is busy, and reuse once they are idle.
TEST(SoundControllerInUITest, PoolsSourcesInTheUiGroupThatPlayThroughAPause) {
    engine::Engine engine;
    engine.AddSystem<engine::AudioSystem>(false);
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    SoundControllerInUI::PlayAudioClip(nullptr);
    EXPECT_EQ(SoundControllerInUI::Instance(), nullptr);  // an empty clip makes nothing

    SoundControllerInUI::PlayAudioClip(UISounds::Click());
    SoundControllerInUI* player = SoundControllerInUI::Instance();
    ASSERT_NE(player, nullptr);
    // No frame has passed since the first clip began, so its source cannot be free yet.
    SoundControllerInUI::PlayAudioClip(UISounds::Tick());
    ASSERT_EQ(player->SourcePool.size(), 2u);  // the first was still busy
    for (const auto& source : player->SourcePool) {
        // Lets the interface be heard while the listener is paused.
        EXPECT_TRUE(source->ignoreListenerPause());
        ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
        EXPECT_EQ(source->outputAudioMixerGroup()->name(), "UI");
        EXPECT_TRUE(source->isPlaying());
    }
    // 30 frames are half a second.
    for (int frame = 0; frame < 30; ++frame) engine.Step(1.0f / 60.0f);  // both clips are over
    SoundControllerInUI::PlayAudioClip(UISounds::Click());
    EXPECT_EQ(player->SourcePool.size(), 2u);  // an idle one is taken again
    // The search for an idle source starts at the front of the pool, so the first source gets the
    // new clip.
    EXPECT_EQ(player->SourcePool.front()->clip(), UISounds::Click());

    // A second player goes away by itself; the first stays across scene loads.
    auto& second = engine::GameObject::Create("Another");
    second.AddComponent<SoundControllerInUI>();
    // The surplus player is gone after one frame, while the instance stays the first one.
    engine.Step();
    EXPECT_EQ(SoundControllerInUI::Instance(), player);
    EXPECT_EQ(engine.Find("Another"), nullptr);
}

TEST(SoundControllerInUITest, IsMadeFromTheRegisteredTemplate) {
    engine::Engine engine;
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);  // the settings name the template
    int built = 0;
    engine::Templates::Register("SoundControllerInUI", [&built](engine::GameObject& root) {
        ++built;
        // The volume of 0.5 serves as a mark: finding it on the second source shows that the pool
        // grows from the template's source and not from a default one.
        SoundControllerInUI::Build(root).SourceRef->SetVolume(0.5f);
    });
    SoundControllerInUI::PlayAudioClip(UISounds::Click());
    // Played in the same frame as the first, which forces a second source. The template is still
    // built once, because it makes the player and not its sources.
    SoundControllerInUI::PlayAudioClip(UISounds::Click());
    SoundControllerInUI* player = SoundControllerInUI::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(player->SourcePool.size(), 2u);
    EXPECT_FLOAT_EQ(player->SourcePool[1]->volume(), 0.5f);  // copies of the template's source
}

TEST(PopupTest, OpenSetsTheMessageAndShows) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Popup");
    auto& text = engine::GameObject::Create("Message", &object.transform()).AddComponent<engine::Text>();
    auto& popup = object.AddComponent<Popup>();
    popup.Message = &text;
    // Takes effect in the call itself; no frame is stepped here.
    popup.Close();
    EXPECT_FALSE(object.activeSelf());
    popup.Open("NOT ENOUGH GOLD");
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(text.text, "NOT ENOUGH GOLD");
    popup.Close();
    // Opening without a message keeps the text from the last time.
    popup.Open();
    EXPECT_EQ(text.text, "NOT ENOUGH GOLD");
}

}  // namespace

// Clips that overlap take more sources from the pool, each less important than the one before,
// so a crowded mix drops the later ones first.
TEST_F(WindowShowHideTest, EachNewSourceOfTheSoundPlayerIsLessImportantThanTheOneBefore) {
    engine.AddSystem<engine::AudioSystem>(false);  // no device: playback still advances
    // Three clips in one frame find no idle source, so the pool grows to three.
    for (int i = 0; i < 3; ++i) SoundControllerInUI::PlayAudioClip(UISounds::Click());
    SoundControllerInUI* player = SoundControllerInUI::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->SourcePool.size(), 3u);
    // Priorities come out as 0, 8 and 16; a higher number is less important.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(player->SourcePool[static_cast<std::size_t>(i)]->priority(), 8 * i);
    Run(1.0f);  // all idle again: the first source is taken again, no new one
    SoundControllerInUI::PlayAudioClip(UISounds::Click());
    EXPECT_EQ(player->SourcePool.size(), 3u);
    EXPECT_EQ(PlayingSources(), 1);
}
