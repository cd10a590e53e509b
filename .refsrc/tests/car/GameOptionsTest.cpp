/*
 * Checks that the control, quality and mute choices are kept in the settings store and passed on
 * to the engine, the mixer and the listeners. The fixture replaces the mixer switch with a
 * recorder and notes quality and control events, so a test acts through GameOptions and then
 * compares the store, the engine's state and these records. The options are static, so the store
 * and the callbacks must be in place before a test body runs.
 */
#include <gtest/gtest.h>

#include "InputTestFixture.h"
#include "core/balance/B.h"
#include "engine/core/Time.h"

namespace {

struct OptionsTest : InputFixture {
    std::vector<std::pair<std::string, float>> mixer;
    int qualityEvents = 0;
    std::vector<ControlType> controlEvents;
    GameBalance::GraphicsSettings& graphics = *B::GraphicsSettings();
    // Copied while the members are built, before the constructor body changes the frame rates, so
    // the destructor can put the original values back for later tests.
    const GameBalance::GraphicsSettings savedGraphics = graphics;

    OptionsTest() {
        GameOptions::SetMixerSwitch(
            [this](const std::string& s, float seconds) { mixer.emplace_back(s, seconds); });
        // The fixture runs as a phone, so the mobile target applies.
        graphics.m_TargetFPSMobile = 30;
        graphics.m_TargetFPSStandalone = 144;
        GameOptions::OnQualityChanged().AddListener("test", [this] { ++qualityEvents; });
        GameOptions::OnControlChanged().AddListener("test",
                                                    [this](ControlType t) { controlEvents.push_back(t); });
    }
    // The graphics settings are the process's cached asset.
    ~OptionsTest() override { graphics = savedGraphics; }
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
    int storedWhenAnnounced = -1;
    // Opens a second store on the same directory, so the value has to be on disk, not just in
    // memory, when listeners are called. It reads -1 if the write came later.
    GameOptions::OnControlChanged().AddListener("probe", [&](ControlType) {
        storedWhenAnnounced = engine::SettingsStore(dir.Path()).GetInt("Control", -1);
    });
    GameOptions::SetCurrentControl(ControlType::Accelerometr);
    // The probe holds a reference to a local variable, so it must be removed before the test
    // returns.
    GameOptions::OnControlChanged().RemoveListener("probe");
    EXPECT_EQ(store.GetInt("Control"), 2);
    EXPECT_EQ(storedWhenAnnounced, 2);
    EXPECT_EQ(controlEvents, std::vector<ControlType>{ControlType::Accelerometr});
    EXPECT_EQ(GameOptions::CurrentControl(), ControlType::Accelerometr);
}

TEST_F(OptionsTest, QualityChangesOnlyWhenItDiffersButTheFrameRateAlwaysApplies) {
    engine::QualitySettings::SetQualityLevel(2);
    GameOptions::SetCurrentQuality(2);
    EXPECT_EQ(qualityEvents, 0);
    EXPECT_FALSE(store.HasKey("Quality"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);

    graphics.m_TargetFPSMobile = 60;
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
    // The level 99 was stored as the top level, so loading a scene finds nothing to change. The
    // two events come from the switches to 0 and to 99.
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
    // One entry per call that updates the mixer: muting, the update while paused, unmuting while
    // still paused, and the update after time runs again.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Mute", 0.5f}, {"Mute", 0.5f}, {"Pause", 0.5f}, {"Standart", 0.5f}};
    EXPECT_EQ(mixer, expected);
}

TEST_F(OptionsTest, EverySceneLoadReappliesMixerAndQuality) {
    GameOptions::Install(engine);
    store.SetInt("Quality", 1);
    engine.RegisterScene("Level", [](engine::Scene&) {});
    engine.LoadScene("Level");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(qualityEvents, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    ASSERT_EQ(mixer.size(), 1u);
    EXPECT_EQ(mixer[0].first, "Standart");
    // The second load sends the mixer state again, but the quality already matches the stored
    // level and raises no new event.
    engine.LoadScene("Level");
    EXPECT_EQ(qualityEvents, 1);
    EXPECT_EQ(mixer.size(), 2u);
}
