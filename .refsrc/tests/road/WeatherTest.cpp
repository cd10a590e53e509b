#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "car/RaceLink.h"
#include "car/handling/CarController.h"
#include "car/handling/WheelParticles.h"
#include "car/input/GameOptions.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/SettingsStore.h"
#include "road/weather/BenchmarkParticles.h"
#include "road/weather/BlobShadow.h"
#include "road/weather/RainThunder.h"
#include "road/weather/Sandstorm.h"
#include "road/weather/Sunlight.h"
#include "road/weather/TrafficEngineSmoke.h"

namespace K = Orrindale::Kestova;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float Fog() {
    return engine::RenderSettings::Current().fogStartDistance;
}

// Every frame's fog start distance, from the first frame on.
std::vector<float> FogOverFrames(engine::Engine& engine, int frames) {
    std::vector<float> fog;
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        fog.push_back(Fog());
    }
    return fog;
}

TEST(Sandstorm, WaitsItsTimeoutThenReachesTheNewDistanceInItsDuration) {
    struct Case {
        float timeout, duration, minValue, maxValue;
    } cases[] = {
        {10.0f, 5.0f, -200.0f, 60.0f},  // the documented pace: every 10 s a change taking 5 s
        {3.0f, 1.0f, 20.0f, 20.5f},     // a target close to where the fog is
        {2.0f, 4.0f, -50.0f, -40.0f},   // a change slower than the wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeout " << c.timeout << ", duration " << c.duration);
        engine::Engine engine;
        engine::RenderSettings::Current().fogStartDistance = 100.0f;
        auto& storm = engine::GameObject::Create("Storm").AddComponent<K::Sandstorm>();
        storm.MinTimeout = storm.MaxTimeout = c.timeout;
        storm.Duration = c.duration;
        storm.MinValue = c.minValue;
        storm.MaxValue = c.maxValue;
        const float cycle = c.timeout + c.duration;
        // Two whole changes, and half a wait after them.
        const std::vector<float> fog =
            FogOverFrames(engine, static_cast<int>(std::lround((2.0f * cycle + 0.5f * c.timeout) / kFrame)));

        // Frames where the fog moved, grouped into runs: each run is one change.
        struct Run {
            int first, last;
        };
        std::vector<Run> runs;
        float before = 100.0f;
        for (int i = 0; i < static_cast<int>(fog.size()); ++i) {
            if (fog[static_cast<size_t>(i)] != before) {
                if (!runs.empty() && runs.back().last == i - 1)
                    runs.back().last = i;
                else
                    runs.push_back({i, i});
            }
            before = fog[static_cast<size_t>(i)];
        }
        ASSERT_EQ(runs.size(), 2u);
        // The first change starts once the timeout has run out, the next a timeout after the
        // first one arrived; each takes its duration (to a frame or two: the frame that arrives and
        // the one that runs the timer out both count whole).
        EXPECT_NEAR(runs[0].first * kFrame, c.timeout, 2.0f * kFrame);
        EXPECT_NEAR((runs[1].first - runs[0].last) * kFrame, c.timeout, 3.0f * kFrame);
        for (const Run& run : runs) {
            EXPECT_NEAR((run.last - run.first + 1) * kFrame, c.duration, 2.0f * kFrame);
            const float arrived = fog[static_cast<size_t>(run.last)];
            EXPECT_GE(arrived, c.minValue);
            EXPECT_LE(arrived, c.maxValue);
        }
        // It moves at one speed: every whole frame of a change covers the same distance.
        const Run& run = runs[0];
        const float step = fog[static_cast<size_t>(run.first + 1)] - fog[static_cast<size_t>(run.first)];
        for (int i = run.first + 1; i < run.last; ++i)
            EXPECT_NEAR(fog[static_cast<size_t>(i)] - fog[static_cast<size_t>(i - 1)], step, 1e-3f) << i;
    }
}

TEST(Sandstorm, StandsStillWhileTimeStandsStill) {
    engine::Engine engine;
    engine::RenderSettings::Current().fogStartDistance = 0.0f;
    auto& storm = engine::GameObject::Create("Storm").AddComponent<K::Sandstorm>();
    storm.MinTimeout = storm.MaxTimeout = 1.0f;
    storm.Duration = 1.0f;
    storm.MinValue = 50.0f;
    storm.MaxValue = 60.0f;
    engine.StepFrames(90);  // half way through the first change
    const float halfway = Fog();
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 50.0f);
    engine::Time::SetTimeScale(0.0f);
    engine.StepFrames(120);
    EXPECT_EQ(Fog(), halfway);
    engine::Time::SetTimeScale(1.0f);
}

TEST(Sandstorm, AStormOfOneSeedGoesTheSameWay) {
    std::vector<float> targets[2];
    for (std::vector<float>& seen : targets) {
        engine::Engine again;
        engine::RenderSettings::Current().fogStartDistance = 0.0f;
        auto& s = engine::GameObject::Create("Storm").AddComponent<K::Sandstorm>();
        s.MinTimeout = 0.5f;
        s.MaxTimeout = 1.5f;
        s.Duration = 0.5f;
        for (int i = 0; i < 600; ++i) {
            again.Step();
            engine::Random::Range(0.0f, 1.0f);  // others drawing from the game's stream change nothing
            if (seen.empty() || seen.back() != s.Target) seen.push_back(s.Target);
        }
    }
    EXPECT_GT(targets[0].size(), 3u);
    EXPECT_EQ(targets[0], targets[1]);
}

// A light under an animator playing the game's thunder controller, a looping clip of `length`
// seconds and the thunder component on them.
struct ThunderScene {
    engine::Engine engine;
    engine::Light* light = nullptr;
    engine::AudioSource* source = nullptr;
    K::RainThunder* thunder = nullptr;

    ThunderScene(float length, float timeOfFlash, float startAt) {
        engine.AddSystem<engine::AudioSystem>();
        engine.AddSystem<engine::AnimatorSystem>();
        engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
        engine::GameObject& sun = engine::GameObject::Create("Sun");
        light = &sun.AddComponent<engine::Light>();
        light->intensity = 0.6f;
        auto& animator = sun.AddComponent<engine::Animator>();
        animator.SetController(engine::Resources::Load<engine::AnimatorController>("Weather/Thunder"));
        engine::GameObject& sky = engine::GameObject::Create("Thunder");
        source = &sky.AddComponent<engine::AudioSource>();
        source->SetClip(engine::Synth::ToClip(
            "thunder", engine::Synth::Buffer(engine::Synth::Frames(length, 8000), 0.1f), 8000));
        source->SetLoop(true);
        source->SetVolume(0.8f);
        thunder = &sky.AddComponent<K::RainThunder>();
        thunder->ThunderAnimation = &animator;
        thunder->ThunderAudio = source;
        thunder->TimeOfFlash = timeOfFlash;
        thunder->StartAudioAtTime = startAt;
        thunder->FadeTime = 0.5f;
    }
};

TEST(RainThunder, FlashesOncePerLoopAlsoRightAtTheClipsEnds) {
    // A one-second clip played in 1/60 s frames: the flash times include ones within a frame of
    // the clip's end and its start, which a frame wrapping round the end must not miss or double.
    struct Case {
        float timeOfFlash;
    } cases[] = {{0.0f}, {0.004f}, {0.5f}, {0.99f}, {0.995f}, {1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flash at " << c.timeOfFlash);
        ThunderScene scene(1.0f, c.timeOfFlash, 0.25f);
        std::vector<int> flashFrames;
        // Ten seconds of a one-second loop, from 0.25 s into it: ten flashes whatever the moment.
        for (int i = 0; i < 600; ++i) {
            const int before = scene.thunder->Flashes();
            scene.engine.Step();
            if (scene.thunder->Flashes() != before) flashFrames.push_back(i);
            ASSERT_LE(scene.thunder->Flashes() - before, 1);
        }
        EXPECT_EQ(scene.thunder->Flashes(), 10);
        // A loop apart, to the frame.
        for (size_t i = 1; i < flashFrames.size(); ++i)
            EXPECT_NEAR(flashFrames[i] - flashFrames[i - 1], 60, 1) << i;
    }
}

TEST(RainThunder, TheFlashLightsTheSunThroughItsAnimatorAndTheSoundFadesIn) {
    ThunderScene scene(4.0f, 1.0f, 0.5f);
    engine::Engine& engine = scene.engine;
    engine::AudioSource* source = scene.source;
    engine::Light* light = scene.light;
    K::RainThunder* thunder = scene.thunder;
    engine.Step();
    // Taken over: played from its start point, silent at first.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f + kFrame, 0.01f);
    EXPECT_LT(source->volume(), 0.1f);
    float peak = 0.0f;
    for (int i = 0; i < 40; ++i) {  // to 0.5 + 41 frames: past the flash at 1.0 s
        engine.Step();
        peak = std::max(peak, light->intensity);
        if (source->time() < 1.0f) {
            EXPECT_FLOAT_EQ(light->intensity, 0.6f);
        }
    }
    EXPECT_EQ(thunder->Flashes(), 1);
    EXPECT_GT(peak, 2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);  // faded in over half a second
    engine.StepFrames(120);
    EXPECT_NEAR(light->intensity, 0.6f, 1e-4f);  // and dark again
}

TEST(TrafficEngineSmoke, AContactSmokesUntilTheCarIsHandedOutAgain) {
    engine::Engine engine;
    engine::GameObject& car = engine::GameObject::Create("Van");
    car.SetActive(false);  // as a template: set up, then handed out
    auto& controller = car.AddComponent<CarController>();
    engine::GameObject& smoke = engine::GameObject::Create("Smoke", &car.transform());
    auto& effect = car.AddComponent<K::TrafficEngineSmoke>();
    effect.Smoke = &smoke;
    effect.Controller = &controller;
    car.SetActive(true);
    engine.Step();
    EXPECT_FALSE(smoke.activeSelf());
    const engine::Collision contact;
    controller.CollisionAction.Invoke(controller, contact);
    EXPECT_TRUE(effect.Smoking());
    engine.StepFrames(5);
    EXPECT_TRUE(smoke.activeSelf());
    // Back to the pool, out again: no smoke.
    car.SetActive(false);
    car.SetActive(true);
    EXPECT_FALSE(smoke.activeSelf());
    controller.CollisionAction.Invoke(controller, contact);
    EXPECT_TRUE(smoke.activeSelf());
    effect.Hide();
    EXPECT_FALSE(smoke.activeSelf());
    // Switched off, it no longer listens.
    effect.SetEnabled(false);
    controller.CollisionAction.Invoke(controller, contact);
    EXPECT_FALSE(smoke.activeSelf());
}

TEST(BenchmarkParticles, TheRateFollowsTheQualityWhileEnabled) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestova_weather_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        engine::Engine engine;
        auto store = std::make_unique<engine::SettingsStore>(dir);
        GameOptions::SetStore(store.get());
        GameOptions::SetCurrentQuality(1);
        WheelParticles amounts;
        amounts.ParticlesPerSecond = {10, 20, 30};
        engine::GameObject& object = engine::GameObject::Create("Rain");
        auto& ps = object.AddComponent<engine::ParticleSystem>();
        ps.rateOverTime = 999.0f;
        auto& quality = object.AddComponent<K::BenchmarkParticles>();
        quality.Particles = &ps;
        quality.ParticlesQuality = &amounts;
        quality.SetEnabled(false);
        quality.SetEnabled(true);
        EXPECT_EQ(ps.rateOverTime, 20.0f);
        struct Case {
            int level;
            float rate;
        } cases[] = {{0, 10.0f}, {2, 30.0f}, {5, 30.0f}};  // beyond the table: its last entry
        for (const Case& c : cases) {
            GameOptions::SetCurrentQuality(c.level);
            EXPECT_EQ(ps.rateOverTime, c.rate) << c.level;
        }
        quality.SetEnabled(false);
        GameOptions::SetCurrentQuality(0);
        EXPECT_EQ(ps.rateOverTime, 30.0f);  // not listening while off
        quality.SetEnabled(true);
        EXPECT_EQ(ps.rateOverTime, 10.0f);
        // The store goes before the engine: the engine must not keep pointing at it.
        GameOptions::SetStore(nullptr);
    }
    std::filesystem::remove_all(dir);
}

struct ShadowRace : RaceLink {
    bool shadows = true;
    bool Shadows() const override { return shadows; }
};

TEST(Shadows, BlobShadowsAndTheSunFollowTheRacesShadowSetting) {
    for (const bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        engine::Engine engine;
        ShadowRace race;
        race.shadows = shadows;
        engine.Services().Provide<RaceLink>(race);
        engine::GameObject& sun = engine::GameObject::Create("Sun");
        auto& light = sun.AddComponent<engine::Light>();
        light.shadows = engine::LightShadows::Soft;
        sun.AddComponent<K::Sunlight>().Sun = &light;
        engine::GameObject& blob = engine::GameObject::Create("Blob");
        blob.AddComponent<K::BlobShadow>();
        engine.Step();
        EXPECT_EQ(blob.activeSelf(), shadows);
        EXPECT_EQ(light.shadows, shadows ? engine::LightShadows::Soft : engine::LightShadows::None);
    }
}

}  // namespace
