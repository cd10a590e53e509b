/*
 * Gives a scene its weather in two separate steps: Styled returns a recoloured copy of the theme,
 * and Build creates the objects that play the weather. Build makes one weather object and branches
 * to rain or sand, which hang their parts on it. Both particle curtains go through one helper that
 * makes them follow the camera and sets their amount by quality. The sounds are synthesised here,
 * and the thunder clip and its flash are timed from the same constants. Rain also changes the sun
 * it is given, setting its intensity and adding an animator to its object.
 */
#include "scenes/track/WeatherBuilder.h"

#include <memory>
#include <utility>

#include "car/handling/WheelParticles.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "road/weather/BenchmarkParticles.h"
#include "road/weather/FollowCamera.h"
#include "road/weather/RainThunder.h"
#include "road/weather/Sandstorm.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;
using engine::Color;
using engine::FloatRange;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Synth;

namespace {

// Samples per second for the buffers of both clips; layers mixed together have to share one rate
// or their timing and pitch would shift.
constexpr int kSoundRate = 22050;
// The thunder clip: a low grumble all along, and one strike whose crack comes right after the flash.
constexpr float kThunderLength = 17.0f;
// Seconds into the thunder clip. The flash stands 0.15 s before the strike, so moving the strike
// means moving the flash with it.
constexpr float kStrikeAt = 9.0f;
constexpr float kFlashAt = 8.85f;

// Builds the clip on the first call and returns the same shared one afterwards. Three noise
// layers, each with its own seed, make it up: a low bed over the full length, a short bright
// crack, and a long roll that swells and dies away.
std::shared_ptr<engine::AudioClip> ThunderClip() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        // The additional second equals the 1.0 given to MakeLoop at the end; RainClip pairs 4.5 s
        // with 0.5 in the same way. Change the two together.
        Synth::Buffer bed = Synth::Noise(kThunderLength + 1.0f, kSoundRate, 71);
        Synth::LowPass(bed, kSoundRate, 90.0f);
        Synth::Normalize(bed, 0.12f);
        Synth::Buffer crack = Synth::Noise(0.6f, kSoundRate, 72);
        Synth::HighPass(crack, kSoundRate, 500.0f);
        Synth::Decay(crack, kSoundRate, 0.005f, 0.09f);
        Synth::Normalize(crack, 0.55f);
        Synth::Buffer roll = Synth::Noise(5.5f, kSoundRate, 73);
        Synth::LowPass(roll, kSoundRate, 160.0f);
        Synth::Saturate(roll, 2.0f);
        Synth::Decay(roll, kSoundRate, 0.08f, 1.6f);
        // As long as the roll, 5.5 s, because the two are multiplied sample by sample.
        Synth::Buffer swell = Synth::Sine(0.9f, 5.5f, kSoundRate);
        // A sine between -1 and 1 becomes a gain between 0.65 - 0.35 = 0.30 and 0.65 + 0.35 =
        // 1.00, so the roll dips without falling silent.
        for (float& x : swell) x = 0.65f + 0.35f * x;  // the roll comes in waves
        Synth::Multiply(roll, swell);
        // Levelled only after saturation, decay and swell, since each of them alters the peak.
        Synth::Normalize(roll, 0.9f);
        Synth::Mix(bed, crack, 1.0f, Synth::Frames(kStrikeAt, kSoundRate));
        // The roll enters at 9.03 s and lasts 5.5 s, so it ends at about 14.53 s, well before the
        // 17 s mark where the loop comes round.
        Synth::Mix(bed, roll, 1.0f, Synth::Frames(kStrikeAt + 0.03f, kSoundRate));
        return Synth::ToClip("Thunder", Synth::MakeLoop(bed, kSoundRate, 1.0f), kSoundRate);
    }();
    return clip;
}

// Also built once and shared: band-passed noise with no events in it, so a loop of a few seconds
// does not give itself away.
std::shared_ptr<engine::AudioClip> RainClip() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        Synth::Buffer hiss = Synth::Noise(4.5f, kSoundRate, 74);
        Synth::BandPass(hiss, kSoundRate, 2600.0f, 0.5f);
        Synth::Normalize(hiss, 0.5f);
        return Synth::ToClip("Rain", Synth::MakeLoop(hiss, kSoundRate, 0.5f), kSoundRate);
    }();
    return clip;
}

// Creates a child object with a looping source that plays as soon as it wakes. A spatial blend of
// 0 makes it plain 2D sound, equally loud wherever the camera is.
engine::AudioSource& Sound(GameObject& parent, const char* name, std::shared_ptr<engine::AudioClip> clip,
                           float volume) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetOutputAudioMixerGroup(GameMixer::Cars());  // quiet in the pause menu, like the cars
    source.SetClip(std::move(clip));
    source.SetLoop(true);
    source.SetSpatialBlend(0.0f);
    source.SetVolume(volume);
    source.SetPlayOnAwake(true);
    return source;
}

// A particle system riding over the camera, its amount by the graphics quality.
ParticleSystem& Curtain(GameObject& parent, const char* name, const char* amounts, float ahead, float above) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    auto& follow = object.AddComponent<K::FollowCamera>();
    follow.Ahead = ahead;
    follow.Above = above;
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.castShadows = false;
    ps.receiveShadows = false;
    ps.sortByDistance = false;
    auto& quality = object.AddComponent<K::BenchmarkParticles>();
    quality.Particles = &ps;
    quality.ParticlesQuality = engine::Resources::Load<WheelParticles>(amounts);
    quality.Apply();  // when added to a running scene, it woke before it had its fields
    return ps;
}

// Headless nobody sees the curtains, and the rain's thousands of drops would cost a race half
// again its frame time.
bool Seen() {
    return !engine::Engine::Current().config().headless;
}

// Builds the rain in dependency order: the storm component comes last because it points at the
// thunder source and at the animator on the sun. The sounds and the storm are made headless too;
// only the curtain is skipped.
void Rain(GameObject& weather, engine::Light& sun) {
    if (Seen()) WeatherBuilder::RainCurtain(weather);
    GameObject& sky = GameObject::Create("Thunder", &weather.transform());
    engine::AudioSource& thunder = Sound(sky, "Thunder sound", ThunderClip(), 0.9f);
    Sound(sky, "Rain sound", RainClip(), 0.22f);
    // The flash plays on the sun itself: the clip drives its intensity and colour.
    auto& animator = sun.gameObject().AddComponent<engine::Animator>();
    animator.SetController(
        engine::Resources::Load<engine::AnimatorController>(WeatherBuilder::kThunderController));
    auto& storm = sky.AddComponent<K::RainThunder>();
    storm.ThunderAnimation = &animator;
    storm.ThunderAudio = &thunder;
    storm.TimeOfFlash = kFlashAt;
    // 8.85 - 3 = 5.85: the audio starts that far into the clip, which leaves 3 s until the flash
    // and 3.15 s until the strike.
    storm.StartAudioAtTime = kFlashAt - 3.0f;  // the first flash three seconds into the race
    storm.FadeTime = 2.0f;
}

// The storm component sits on the weather object itself, while the curtain becomes a child of it.
// The fixed seed and limits are set whether or not anyone sees the sand.
void Sand(GameObject& weather) {
    auto& storm = weather.AddComponent<K::Sandstorm>();
    storm.MinValue = -420.0f;
    storm.MaxValue = 60.0f;
    storm.MinTimeout = 4.0f;
    storm.MaxTimeout = 10.0f;
    storm.Duration = 6.0f;
    storm.Seed = 5;
    if (Seen()) WeatherBuilder::SandCurtain(weather);
}

}  // namespace

// Works on a copy, so the theme passed in stays as it was and clear weather returns it unchanged.
// Fields not assigned in a case keep the theme's own values.
ThemeStyle WeatherBuilder::Styled(const ThemeStyle& style, Weather weather) {
    ThemeStyle s = style;
    switch (weather) {
        case Weather::Clear:
            break;
        case Weather::Rain:
            s.skyTop = {0.30f, 0.33f, 0.37f};
            s.skyHorizon = {0.50f, 0.53f, 0.56f};
            // The same colour as the horizon, so distant road and land fade into the sky without
            // an edge.
            s.fog = {0.50f, 0.53f, 0.56f};
            s.ambient = {0.34f, 0.36f, 0.40f};
            s.sun = {0.78f, 0.82f, 0.90f};
            s.fogStart = 10.0f;
            s.fogEnd = 420.0f;
            // Scaled rather than replaced, so each theme keeps its own road tint. Blue is cut a
            // little less: a grey of 0.40 turns into 0.30, 0.30, 0.312. Alpha is left alone.
            s.asphalt = {s.asphalt.r * 0.75f, s.asphalt.g * 0.75f, s.asphalt.b * 0.78f, s.asphalt.a};  // wet
            break;
        case Weather::Sandstorm:
            // The far sky is the dust itself, so what the fog swallows melts into it.
            s.skyTop = {0.62f, 0.58f, 0.52f};
            s.skyHorizon = {0.84f, 0.71f, 0.52f};
            s.fog = {0.84f, 0.71f, 0.52f};
            s.ambient = {0.52f, 0.46f, 0.38f};
            s.sun = {0.95f, 0.85f, 0.68f};
            s.fogStart = 40.0f;
            s.fogEnd = 280.0f;
            break;
    }
    return s;
}

ParticleSystem& WeatherBuilder::RainCurtain(GameObject& weather) {
    // Streaks falling a little slanted from a disc over the road ahead of the camera.
    ParticleSystem& rain = Curtain(weather, "Rain", kRainParticles, 9.0f, 13.0f);
    // A pitch of 84 degrees is 6 short of straight down, which gives the slant.
    rain.transform().SetRotation(engine::Quat::Euler(84.0f, 20.0f, 0.0f));
    auto material = ParticleSystem::CreateDefaultMaterial(engine::BlendMode::AlphaBlend);
    material->SetVector("_NearFade", engine::Vector4(0.4f, 1.2f, 0.0f, 0.0f));
    rain.SetSharedMaterial(material);
    rain.shape = engine::ParticleShape::Cone;
    // With no opening angle the cone is a straight column, so the drops fall parallel.
    rain.shapeAngle = 0.0f;
    rain.shapeRadius = 22.0f;
    rain.startSpeed = FloatRange(15.0f, 18.0f);
    // The slowest, shortest-lived drop still travels 15 x 1.0 = 15 units, more than the 13 it
    // starts above the camera, so drops do not vanish in mid-view.
    rain.startLifetime = FloatRange(1.0f, 1.15f);
    rain.startSize = FloatRange(0.018f, 0.03f);
    rain.lengthScale = 0.045f;
    rain.startColor = engine::ColorRange(Color(0.72f, 0.76f, 0.82f, 0.32f), Color(0.85f, 0.88f, 0.92f, 0.5f));
    rain.maxParticles = 4000;
    rain.randomSeed = 17;
    return rain;
}

ParticleSystem& WeatherBuilder::SandCurtain(GameObject& weather) {
    // Grains and wisps of dust blowing across the road.
    ParticleSystem& sand = Curtain(weather, "Blowing sand", kSandParticles, 8.0f, 1.5f);
    // The yaw of 90 degrees turns the stream sideways, and the small negative pitch tilts it off
    // the level.
    sand.transform().SetRotation(engine::Quat::Euler(-4.0f, 90.0f, 0.0f));
    sand.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial(engine::BlendMode::AlphaBlend));
    sand.shape = engine::ParticleShape::Cone;
    sand.shapeAngle = 12.0f;
    sand.shapeRadius = 18.0f;
    sand.startSpeed = FloatRange(9.0f, 14.0f);
    sand.startLifetime = FloatRange(1.6f, 2.4f);
    sand.startSize = FloatRange(1.5f, 4.0f);
    sand.startRotation = FloatRange(0.0f, 360.0f);
    sand.startColor = engine::ColorRange(Color(0.80f, 0.66f, 0.46f, 0.22f), Color(0.88f, 0.75f, 0.55f, 0.4f));
    // White leaves the start colour untouched; only alpha changes. Each pair is alpha, then time:
    // a grain living 2 s fades in over the first 0.4 s and out over the last 0.6 s, so none pops
    // in or out.
    sand.colorOverLifetime = engine::Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                              {{0.0f, 0.0f}, {1.0f, 0.2f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
    sand.maxParticles = 800;
    sand.randomSeed = 23;
    return sand;
}

// Returns before creating anything in clear weather, so no empty weather object is left in the
// scene; the Clear case below only completes the switch.
void WeatherBuilder::Build(Weather weather, engine::Light& sun) {
    if (weather == Weather::Clear) return;
    GameObject& object = GameObject::Create(kWeatherObject);
    switch (weather) {
        case Weather::Clear:
            break;
        case Weather::Rain:
            // Set to the constant the flash clip starts and ends at, so the light does not jump
            // when the animation takes over.
            sun.intensity = kRainSunIntensity;
            Rain(object, sun);
            break;
        case Weather::Sandstorm:
            Sand(object);
            break;
    }
}

}  // namespace kestova::scenes
