#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

using AudioSourceTest = AudioFixture;

}  // namespace

TEST_F(AudioSourceTest, PitchSetsFrequencyAndVolumeSetsAmplitude) {
    struct Case {
        float clipHz;
        int clipRate;
        float pitch, volume;
        double expectHz;
        float expectPeak;
    } cases[] = {
        {1000, 48000, 1.0f, 1.0f, 1000, 1.0f}, {1000, 48000, 2.0f, 1.0f, 2000, 1.0f},
        {1000, 48000, 0.5f, 0.5f, 500, 0.5f},  {440, 48000, 1.0f, 0.25f, 440, 0.25f},
        {500, 24000, 1.0f, 1.0f, 500, 1.0f},  // a clip at its own rate plays at its own pitch
        {500, 22050, 1.5f, 1.0f, 750, 1.0f},
    };
    for (const Case& c : cases) {
        AudioSource& s = MakeSource(SineClip(c.clipHz, 1.0f, c.clipRate), true);
        s.SetPitch(c.pitch);
        s.SetVolume(c.volume);
        s.Play();
        const Stereo out = Split(Render(9600));
        SCOPED_TRACE(testing::Message() << c.clipHz << " Hz at " << c.clipRate << ", pitch " << c.pitch);
        EXPECT_NEAR(FrequencyOf(out.left, 48000), c.expectHz, c.expectHz * 0.002);
        EXPECT_NEAR(PeakOf(out.left), c.expectPeak, 0.01f);
        EXPECT_EQ(out.left, out.right);  // a mono clip in 2D is centred
        GameObject::Destroy(s.gameObject());
        engine.Step();
    }
}

TEST_F(AudioSourceTest, StereoClipKeepsItsChannels) {
    Synth::Buffer interleaved;
    const Synth::Buffer tone = Synth::Sine(600, 0.5f, 48000);
    for (float x : tone) {
        interleaved.push_back(x);
        interleaved.push_back(-0.5f * x);
    }
    AudioSource& s = MakeSource(AudioClip::Create("stereo", 2, 48000, interleaved));
    s.Play();
    const Stereo out = Split(Render(4800));
    for (size_t i = 0; i < out.left.size(); ++i) ASSERT_FLOAT_EQ(out.right[i], -0.5f * out.left[i]) << i;
    EXPECT_NEAR(PeakOf(out.left), 1.0f, 0.01f);
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOverPitchInUnscaledFrames) {
    // 1 s of clip, 1/60 s frames: the frame that completes the clip stops it.
    struct Case {
        float pitch;
        int framesToEnd;
    } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
    for (const Case& c : cases) {
        AudioSource& s = MakeSource(ConstantClip(0.1f, 1.0f));
        s.SetPitch(c.pitch);
        s.Play();
        engine.StepFrames(c.framesToEnd - 1);
        EXPECT_TRUE(s.isPlaying()) << c.pitch;
        EXPECT_NEAR(s.time(), (c.framesToEnd - 1) / 60.0f * c.pitch, 1e-4f) << c.pitch;
        engine.StepFrames(1);
        EXPECT_FALSE(s.isPlaying()) << c.pitch;
        EXPECT_EQ(s.time(), 0.0f);
        GameObject::Destroy(s.gameObject());
    }
    // Game time does not matter: a paused game still lets sounds run out.
    Time::SetTimeScale(0.0f);
    AudioSource& s = MakeSource(ConstantClip(0.1f, 0.5f));
    s.Play();
    engine.StepFrames(30);
    EXPECT_FALSE(s.isPlaying());
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    AudioSource& s = MakeSource(ConstantClip(0.1f, 1.0f), true);
    s.Play();
    engine.StepFrames(90);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    // A clip shorter than one step of playback still wraps into the clip.
    auto tiny = AudioClip::Create("tiny", 1, 48000, {0.1f, 0.1f});
    s.SetClip(tiny);
    s.SetPitch(3.0f);
    s.Play();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Split(Render(1)).left[0], 0.1f, 1e-6f);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_GE(s.time(), 0.0f);
        EXPECT_LT(s.time(), tiny->length());
    }
}

TEST_F(AudioSourceTest, PlayStopPauseAndTime) {
    AudioSource& s = MakeSource(ConstantClip(0.1f, 1.0f));
    s.SetTime(0.25f);
    s.Play();  // from a stopped source: starts where time was set
    engine.StepFrames(6);
    EXPECT_NEAR(s.time(), 0.35f, 1e-4f);

    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    engine.StepFrames(30);
    EXPECT_NEAR(s.time(), 0.35f, 1e-4f);
    EXPECT_EQ(PeakOf(Render(480)), 0.0f);
    s.UnPause();
    engine.StepFrames(6);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45f, 1e-4f);

    s.Play();  // on a playing source: from the start
    EXPECT_EQ(s.time(), 0.0f);
    s.SetTime(0.75f);
    EXPECT_NEAR(s.time(), 0.75f, 1e-6f);
    s.SetTime(5.0f);  // clamped to the clip, and a clip at its end stops at the next mix
    EXPECT_NEAR(s.time(), 1.0f, 1e-6f);
    engine.Step();
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(s.clip()->length(), 1.0f);
}

TEST_F(AudioSourceTest, MutedAndSilentSourcesStillAdvance) {
    AudioSource& muted = MakeSource(ConstantClip(0.5f, 1.0f));
    muted.SetMute(true);
    AudioSource& quiet = MakeSource(ConstantClip(0.5f, 1.0f));
    quiet.SetVolume(0.0f);
    muted.Play();
    quiet.Play();
    EXPECT_EQ(PeakOf(Render(24000)), 0.0f);
    EXPECT_NEAR(muted.time(), 0.5f, 1e-5f);
    EXPECT_NEAR(quiet.time(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithTheClipAndEachOther) {
    AudioSource& s = MakeSource(ConstantClip(0.1f, 1.0f), true);
    s.Play();
    s.PlayOneShot(ConstantClip(0.2f, 0.01f));
    s.PlayOneShot(ConstantClip(0.2f, 0.02f), 0.5f);
    Stereo out = Split(Render(960));  // 20 ms
    EXPECT_NEAR(out.left[0], 0.1f + 0.2f + 0.1f, 1e-6f);
    EXPECT_NEAR(out.left[600], 0.1f + 0.1f, 1e-6f);  // the first has ended at 10 ms
    EXPECT_NEAR(Split(Render(10)).left[0], 0.1f, 1e-6f);

    // A source with no clip of its own plays while a one-shot runs; Stop ends one-shots.
    AudioSource& bare = MakeSource(nullptr);
    bare.PlayOneShot(ConstantClip(0.3f, 0.05f));
    EXPECT_TRUE(bare.isPlaying());
    engine.StepFrames(2);
    EXPECT_TRUE(bare.isPlaying());
    engine.StepFrames(2);
    EXPECT_FALSE(bare.isPlaying());
    bare.PlayOneShot(ConstantClip(0.3f, 1.0f));
    bare.Stop();
    EXPECT_FALSE(bare.isPlaying());

    // Beyond the cap, the oldest one-shot makes room.
    for (int i = 0; i < AudioSource::kMaxOneShots + 4; ++i) bare.PlayOneShot(ConstantClip(0.01f, 1.0f));
    s.Stop();
    EXPECT_NEAR(Split(Render(10)).left[0], 0.01f * AudioSource::kMaxOneShots, 1e-5f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
    AudioSource& game = MakeSource(ConstantClip(0.2f, 1.0f));
    AudioSource& menu = MakeSource(ConstantClip(0.3f, 1.0f));
    menu.SetIgnoreListenerPause(true);
    game.Play();
    game.PlayOneShot(ConstantClip(0.05f, 0.2f));
    menu.Play();
    engine.StepFrames(6);
    AudioListener::SetPause(true);
    engine.StepFrames(30);
    EXPECT_NEAR(game.time(), 0.1f, 1e-4f);
    EXPECT_TRUE(game.isPlaying());  // held, not stopped
    EXPECT_NEAR(menu.time(), 0.6f, 1e-4f);
    EXPECT_NEAR(Split(Render(10)).left[0], 0.3f, 1e-6f);  // only the menu sound is heard

    AudioListener::SetPause(false);
    EXPECT_NEAR(Split(Render(10)).left[0], 0.2f + 0.05f + 0.3f, 1e-6f);  // the one-shot was held too
    engine.StepFrames(6);
    EXPECT_NEAR(game.time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, ListenerVolumeScalesTheWholeMixAndTheMixIsClamped) {
    AudioSource& s = MakeSource(ConstantClip(0.8f, 1.0f), true);
    s.Play();
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Steady(100).left[50], 0.4f, 1e-6f);
    AudioListener::SetVolume(1.0f);
    MakeSource(ConstantClip(0.8f, 1.0f), true).Play();
    const Stereo out = Steady(100);
    EXPECT_EQ(out.left[50], 1.0f);
    EXPECT_EQ(out.right[50], 1.0f);
}

TEST_F(AudioSourceTest, GainChangesRampAcrossABlockInsteadOfStepping) {
    AudioSource& s = MakeSource(ConstantClip(1.0f, 1.0f), true);
    s.Play();
    Render(10);
    s.SetVolume(0.0f);
    const Stereo out = Split(Render(AudioRenderer::kBlockFrames));
    EXPECT_NEAR(out.left[0], 1.0f, 1e-6f);
    EXPECT_NEAR(out.left[AudioRenderer::kBlockFrames / 2], 0.5f, 0.01f);
    for (size_t i = 1; i < out.left.size(); ++i) ASSERT_LE(out.left[i], out.left[i - 1]);
    EXPECT_EQ(Split(Render(10)).left[0], 0.0f);
}

TEST_F(AudioSourceTest, EnablingDisablingAndClipChanges) {
    GameObject& o = GameObject::Create("o");
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(ConstantClip(0.1f, 1.0f));
    s.SetLoop(true);
    s.Play();  // an inactive source cannot play
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(s.isPlaying());
    engine.StepFrames(6);
    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    o.SetActive(true);

    auto clip = s.clip();
    engine.StepFrames(6);
    s.SetClip(clip);  // the same clip again changes nothing (the slip sound sets it every frame)
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    s.SetClip(ConstantClip(0.1f, 1.0f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, InstantiatedCopyTakesSettingsNotPlayback) {
    GameObject& tmpl = engine.CreateTemplate("sound");
    auto& ref = tmpl.AddComponent<AudioSource>();
    ref.SetPlayOnAwake(false);
    ref.SetVolume(0.3f);
    ref.SetSpatialBlend(1.0f);
    ref.SetClip(ConstantClip(0.1f, 1.0f));
    GameObject& copy = engine.Instantiate(tmpl);
    auto* s = copy.GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->volume(), 0.3f);
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(s->clip(), ref.clip());
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    engine.StepFrames(3);
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    EXPECT_FALSE(ref.isPlaying());  // the template never plays
}

TEST_F(AudioSourceTest, BadSettingsAreClampedNotPropagated) {
    AudioSource& s = MakeSource(ConstantClip(0.5f, 1.0f), true);
    s.SetVolume(std::nanf(""));
    EXPECT_EQ(s.volume(), 0.0f);
    s.SetVolume(7.0f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.SetPitch(-1.0f);
    EXPECT_EQ(s.pitch(), 0.0f);
    s.SetPitch(std::nanf(""));
    EXPECT_EQ(s.pitch(), 1.0f);
    s.SetTime(-3.0f);
    EXPECT_EQ(s.time(), 0.0f);
    s.SetTime(std::nanf(""));
    EXPECT_EQ(s.time(), 0.0f);
    s.SetSpatialBlend(2.0f);
    EXPECT_EQ(s.spatialBlend(), 1.0f);
}

namespace {

// The collision-sound pool's pattern: play, wait the clip's length, hand the source back.
class PooledSound : public Component {
public:
    AudioSource* source = nullptr;
    bool go = false;
    bool stillPlayingWhenReturned = true;
    int returned = 0;
    // Game code plays sounds from inside a frame (an update or a contact), as here.
    void Update() override {
        if (std::exchange(go, false)) StartRoutine(PlayAndReturn());
    }
    Routine PlayAndReturn() {
        source->Play();
        co_await WaitForSeconds(source->clip()->length());
        stillPlayingWhenReturned = source->isPlaying();
        ++returned;
    }
};

}  // namespace

TEST_F(AudioSourceTest, AWaitOnTheClipLengthEndsWithTheSound) {
    // Lengths on and off the frame grid (1/60 s frames).
    for (float length : {0.5f, 0.3f, 1.0f / 60.0f, 0.7123f}) {
        AudioSource& s = MakeSource(ConstantClip(0.1f, length));
        auto& pool = s.gameObject().AddComponent<PooledSound>();
        pool.source = &s;
        pool.go = true;
        engine.StepSeconds(length + 0.1f);
        EXPECT_EQ(pool.returned, 1) << length;
        EXPECT_FALSE(pool.stillPlayingWhenReturned) << length;
        GameObject::Destroy(s.gameObject());
    }
}

// Headless, nobody hears the mix, so the system only advances playback; sources must end, loop
// and report their time exactly as when every frame is rendered for a device.
TEST_F(AudioSourceTest, UnheardFramesAdvancePlaybackExactlyAsRenderedOnes) {
    struct State {
        std::vector<float> times;
        std::vector<bool> playing;
    };
    const auto run = [this](bool rendered) {
        std::vector<AudioSource*> sources;
        sources.push_back(&MakeSource(SineClip(300, 0.37f), true));             // loops, pitched
        sources.push_back(&MakeSource(SineClip(500, 0.05f), false));            // ends early
        sources.push_back(&MakeSource(ConstantClip(0.2f, 0.2f, 22050), true));  // own rate
        sources[0]->SetPitch(1.37f);
        sources[2]->SetPitch(0.61f);
        for (AudioSource* s : sources) s->Play();
        sources[0]->PlayOneShot(SineClip(700, 0.03f));
        State after;
        for (int frame = 0; frame < 40; ++frame) {
            if (rendered)
                Render(800);
            else
                audio.MixAudio(1.0f / 60.0f);  // 800 frames a call, with no device
            after.times.push_back(sources[0]->time());
            after.times.push_back(sources[2]->time());
            after.playing.push_back(sources[1]->isPlaying());
        }
        for (AudioSource* s : sources) GameObject::Destroy(s->gameObject());
        engine.Step();
        return after;
    };
    const State rendered = run(true);
    const State advanced = run(false);
    EXPECT_EQ(rendered.times, advanced.times);
    EXPECT_EQ(rendered.playing, advanced.playing);
    EXPECT_FALSE(advanced.playing.back());  // the short clip did end
    EXPECT_TRUE(advanced.playing.front());
}

// Beyond the real voices the least important are unheard, but play on; equal priorities keep the
// loudest; a voice freed lets the next one be heard again.
TEST_F(AudioSourceTest, BeyondTheRealVoicesTheLeastImportantPlayOnUnheard) {
    constexpr int kVoices = AudioRenderer::kMaxRealVoices;
    std::vector<AudioSource*> important;
    for (int i = 0; i < kVoices; ++i) {
        AudioSource& s = MakeSource(ConstantClip(0.01f, 1.0f));
        s.SetPriority(i % 2 == 0 ? 0 : 64);
        s.Play();
        important.push_back(&s);
    }
    AudioSource& minor = MakeSource(ConstantClip(0.25f, 1.0f));  // loud, but least important
    minor.SetPriority(200);
    minor.Play();
    EXPECT_NEAR(Steady(480).left[0], 0.01f * kVoices, 1e-4f) << "the minor source is unheard";
    EXPECT_NEAR(minor.time(), (AudioRenderer::kBlockFrames + 480) / 48000.0f, 1e-5f) << "and plays on";

    // Among equal priorities the quieter one makes room.
    minor.SetPriority(64);
    important[1]->SetVolume(0.5f);
    EXPECT_NEAR(Steady(480).left[0], 0.01f * (kVoices - 1) + 0.25f, 1e-4f);

    important[3]->Stop();  // a place is free: all are heard
    EXPECT_NEAR(Steady(480).left[0], 0.01f * (kVoices - 2) + 0.005f + 0.25f, 1e-4f);

    AudioSource& clamped = MakeSource(nullptr);
    for (auto [set, read] : {std::pair{-5, 0}, std::pair{300, 256}, std::pair{7, 7}}) {
        clamped.SetPriority(set);
        EXPECT_EQ(clamped.priority(), read);
    }
}
