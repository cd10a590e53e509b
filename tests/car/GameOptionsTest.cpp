/*
 * Checks that options are kept in the store, applied to the engine and announced to subscribers.
 * The fixture records mixer switches and change events in its own members, so each test acts
 * through GameOptions and then compares those records with the store and the engine's state.
 * Quality level, time scale and target frame rate are reached through static calls, so the tests
 * set the values they rely on first.
 */
#include <gtest/gtest.h>

#include "InputTestFixture.h"
#include "engine/core/Time.h"

namespace {

struct OptionsTest : InputFixture {
    std::vector<std::pair<GameOptions::MixerSnapshot, float>> mixer;
    int qualityEvents = 0;
    std::vector<ControlType> controlEvents;
    int qualityToken = 0, controlToken = 0;

    OptionsTest() {
        GameOptions::SetMixerSwitch(
            [this](GameOptions::MixerSnapshot s, float seconds) { mixer.emplace_back(s, seconds); });
        // A fixed 30 gives the frame rate checks a known answer; a test that needs another rate
        // replaces the source.
        GameOptions::SetTargetFpsSource([] { return 30; });
        qualityToken = GameOptions::OnQualityChanged().Subscribe([this] { ++qualityEvents; });
        controlToken =
            GameOptions::OnControlChanged().Subscribe([this](ControlType t) { controlEvents.push_back(t); });
        // Starting from -1 means a later reading of 30 must come from GameOptions.
        engine::Application::SetTargetFrameRate(-1);
    }
    ~OptionsTest() override {
        // Both handlers capture this, so they have to be removed before the fixture's members are
        // gone.
        GameOptions::OnQualityChanged().Unsubscribe(qualityToken);
        GameOptions::OnControlChanged().Unsubscribe(controlToken);
        engine::Time::SetTimeScale(1.0f);
        engine::Application::SetTargetFrameRate(-1);
    }
};

}  // namespace

TEST_F(OptionsTest, NothingStoredReadsAsArrowsUnmutedAndTheEnginesQuality) {
    engine::QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(GameOptions::CurrentControl(), ControlType::Arrows);
    EXPECT_FALSE(GameOptions::SoundIsMute());
    EXPECT_EQ(GameOptions::CurrentQuality(), 3);
    EXPECT_FALSE(store.HasKey("Control") || store.HasKey("Quality") || store.HasKey("Mute"));
}

TEST_F(OptionsTest, ControlIsStoredThenAnnounced) {
    // The handler reads the store during the event: had the announcement come before the write,
    // this would stay -1 instead of becoming 2.
    int storedWhenAnnounced = -1;
    const int token = GameOptions::OnControlChanged().Subscribe(
        [&](ControlType) { storedWhenAnnounced = store.GetInt("Control", -1); });
    GameOptions::SetCurrentControl(ControlType::Accelerometr);
    GameOptions::OnControlChanged().Unsubscribe(token);
    EXPECT_EQ(store.GetInt("Control"), 2);
    EXPECT_EQ(storedWhenAnnounced, 2);
    EXPECT_EQ(controlEvents, std::vector<ControlType>{ControlType::Accelerometr});
    EXPECT_EQ(GameOptions::CurrentControl(), ControlType::Accelerometr);
}

TEST_F(OptionsTest, QualityChangesOnlyWhenItDiffersButTheFrameRateAlwaysApplies) {
    engine::QualitySettings::SetQualityLevel(2);
    GameOptions::SetCurrentQuality(2);
    EXPECT_EQ(qualityEvents, 0);
    // The engine is already at level 2, so nothing is written or announced, yet the rate still
    // goes from -1 to 30.
    EXPECT_FALSE(store.HasKey("Quality"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);

    GameOptions::SetTargetFpsSource([] { return 60; });
    GameOptions::SetCurrentQuality(0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(store.GetInt("Quality", -1), 0);
    EXPECT_EQ(qualityEvents, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::names()[0], "Very Low");

    // A level this build lacks stands for the nearest one, and settles.
    GameOptions::SetCurrentQuality(99);
    const int top = engine::QualitySettings::count() - 1;
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), top);
    EXPECT_EQ(store.GetInt("Quality", -1), top);
    // Since 99 was stored as the top level, the reload finds no difference. The count stays at 2:
    // one event for 2 to 0, one for 0 to top.
    GameOptions::OnLoadScene();
    EXPECT_EQ(qualityEvents, 2);
}

TEST_F(OptionsTest, MuteWinsOverPauseWhichWinsOverStandard) {
    GameOptions::SetSoundIsMute(true);
    EXPECT_EQ(store.GetInt("Mute", -1), 1);
    EXPECT_TRUE(GameOptions::SoundIsMute());
    engine::Time::SetTimeScale(0.0f);
    GameOptions::UpdateAudioMixer();
    GameOptions::SetSoundIsMute(false);
    EXPECT_EQ(store.GetInt("Mute", -1), 0);
    engine::Time::SetTimeScale(1.0f);
    GameOptions::UpdateAudioMixer();
    using S = GameOptions::MixerSnapshot;
    // In order: muting, an update while muted at time scale 0, unmuting at scale 0, and an update
    // at scale 1. The first and third entries show that SetSoundIsMute switches the mixer itself.
    const std::vector<std::pair<S, float>> expected = {
        {S::Mute, 0.5f}, {S::Mute, 0.5f}, {S::Pause, 0.5f}, {S::Standard, 0.5f}};
    EXPECT_EQ(mixer, expected);
}

TEST_F(OptionsTest, EverySceneLoadReappliesMixerAndQuality) {
    GameOptions::Install(engine);
    // Written straight to the store, so no event fires until the scene load applies it.
    store.SetInt("Quality", 1);
    engine.RegisterScene("Level", [](engine::Scene&) {});
    engine.LoadScene("Level");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(qualityEvents, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    ASSERT_EQ(mixer.size(), 1u);
    EXPECT_EQ(mixer[0].first, GameOptions::MixerSnapshot::Standard);
    // The level already matches on the second load, so only the mixer is switched again.
    engine.LoadScene("Level");
    EXPECT_EQ(qualityEvents, 1);
    EXPECT_EQ(mixer.size(), 2u);
}
