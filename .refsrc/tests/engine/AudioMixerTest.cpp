#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

// The game's mixer: music and effects under master, with the three snapshots the options use.
class AudioMixerTest : public AudioFixture {
protected:
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Main");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
    std::shared_ptr<AudioMixerGroup> music = mixer->AddGroup("Music");
    std::shared_ptr<AudioMixerSnapshot> standard = mixer->AddSnapshot("Standard");
    std::shared_ptr<AudioMixerSnapshot> paused = mixer->AddSnapshot("Pause");
    std::shared_ptr<AudioMixerSnapshot> mute = mixer->AddSnapshot("Mute");

    void SetUp() override {
        AudioFixture::SetUp();
        paused->SetVolume(*sfx, 0.2f);
        paused->SetVolume(*music, 0.5f);
        mute->SetVolume(*mixer->master(), 0.0f);
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        AudioFixture::TearDown();
    }
};

}  // namespace

TEST_F(AudioMixerTest, StartsInTheFirstSnapshot) {
    EXPECT_EQ(mixer->currentSnapshot(), standard.get());
    EXPECT_EQ(sfx->volume(), 1.0f);
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_EQ(mixer->FindSnapshot("Mute"), mute);
    EXPECT_EQ(mixer->FindGroup("Voices"), nullptr);
    EXPECT_EQ(music->parent(), mixer->master());
}

TEST_F(AudioMixerTest, TransitionRunsInUnscaledTimeWhileTheGameIsPaused) {
    AudioSource& s = MakeSource(ConstantClip(0.5f, 1.0f), true);
    s.SetOutputAudioMixerGroup(sfx);
    s.Play();
    Time::SetTimeScale(0.0f);
    paused->TransitionTo(0.5f);
    EXPECT_TRUE(mixer->inTransition());
    engine.StepFrames(15);  // 0.25 s of unscaled time, no game time at all
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(sfx->volume(), 0.6f, 1e-4f);
    EXPECT_NEAR(music->volume(), 0.75f, 1e-4f);
    engine.StepFrames(15);
    EXPECT_FALSE(mixer->inTransition());
    EXPECT_FLOAT_EQ(sfx->volume(), 0.2f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_NEAR(Steady(16).left[8], 0.1f, 1e-6f);

    // A transition started half way through another starts from where the mix is now.
    standard->TransitionTo(1.0f);
    engine.StepFrames(30);
    EXPECT_NEAR(sfx->volume(), 0.6f, 1e-4f);
    mute->TransitionTo(0.5f);
    engine.StepFrames(15);
    EXPECT_NEAR(sfx->volume(), 0.8f, 1e-4f);  // the group itself heads back to 1 in Mute...
    EXPECT_NEAR(mixer->master()->volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(sfx->EffectiveVolume(), 0.4f, 1e-4f);  // ...but master takes it down
    engine.StepFrames(15);
    EXPECT_EQ(sfx->EffectiveVolume(), 0.0f);
    EXPECT_EQ(PeakOf(Render(480)), 0.0f);
    EXPECT_TRUE(s.isPlaying());  // silent, not stopped
}

TEST_F(AudioMixerTest, ZeroSecondsSwitchesAtOnceAndEditsOfTheCurrentSnapshotApply) {
    mute->TransitionTo(0.0f);
    EXPECT_EQ(mixer->currentSnapshot(), mute.get());
    EXPECT_EQ(mixer->master()->volume(), 0.0f);
    mute->SetVolume(*mixer->master(), 0.3f);
    engine.Step();
    EXPECT_FLOAT_EQ(mixer->master()->volume(), 0.3f);
    // Groups added later follow the snapshot they sit in.
    auto ui = mixer->AddGroup("UI", sfx);
    mute->SetVolume(*ui, 0.5f);
    engine.Step();
    EXPECT_FLOAT_EQ(ui->EffectiveVolume(), 0.5f * 1.0f * 0.3f);
}

TEST_F(AudioMixerTest, ASourceKeepsItsGroupAfterTheMixerIsGone) {
    AudioSource& s = MakeSource(ConstantClip(0.5f, 1.0f), true);
    paused->TransitionTo(0.0f);
    s.SetOutputAudioMixerGroup(sfx);
    s.Play();
    auto snapshot = paused;
    mixer.reset();
    standard.reset();
    paused.reset();
    mute.reset();
    snapshot->TransitionTo(1.0f);  // no mixer: nothing happens
    engine.StepFrames(3);
    EXPECT_NEAR(Steady(16).left[8], 0.1f, 1e-6f);
}
