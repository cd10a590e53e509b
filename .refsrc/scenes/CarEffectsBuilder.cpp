/*
 * Builds the effect objects of a race in code: smoke, sparks, a skid trail and sound sources,
 * wired by pointer into the components that drive them. The helpers each create a child object
 * with one configured component, and the three public methods put these together for the scene's
 * effects controller, for a car's sound and body roll, and for its engine smoke. Wheel smoke and
 * sparks have no emission rate of their own, whereas the engine smoke reuses the same smoke setup
 * with a steady rate.
 */
#include "scenes/CarEffectsBuilder.h"

#include "car/effects/BodyTilt.h"
#include "car/effects/CarSoundController.h"
#include "car/effects/game/FXController.h"
#include "car/sound/CarSoundLibrary.h"
#include "car/sound/GameMixer.h"
#include "core/balance/B.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "race/EngineSmokes.h"

namespace kestova::scenes {

using engine::Color;
using engine::FloatRange;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

// Smoke rises from the contact patch: the system's forward points up and particles leave within
// a cone round it, born small (half of a new puff would sit below the road, cut by it) and fast,
// then they slow down, spread and fade. Emission is all by the wheels (rateOverTime 0).
ParticleSystem& Smoke(GameObject& parent, const char* name, const Color& color, float size, float rise,
                      float lifetime) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.transform().SetRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial(engine::BlendMode::AlphaBlend));
    ps.castShadows = false;
    ps.receiveShadows = false;
    ps.rateOverTime = 0.0f;
    ps.maxParticles = 900;
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeAngle = 40.0f;
    ps.shapeRadius = 0.2f;
    // The rise factor scales speed alone: at 1.0 puffs leave at 1.8 to 3.0, at 1.3 at 2.34 to 3.9.
    ps.startSpeed = FloatRange(1.8f * rise, 3.0f * rise);
    ps.startLifetime = FloatRange(0.7f * lifetime, lifetime);
    // A size of 2.0 draws 1.2 to 2.0 here, which the curve below multiplies by 0.12 at birth and
    // 3.2 at the end, so the largest puff grows from 0.24 to 6.4.
    ps.startSize = FloatRange(0.6f * size, size);
    ps.startRotation = FloatRange(0.0f, 360.0f);
    ps.startColor =
        engine::ColorRange(color, Color(color.r * 0.92f, color.g * 0.92f, color.b * 0.92f, color.a));
    ps.drag = 1.8f;
    ps.gravityModifier = -0.03f;  // warm smoke drifts up a little
    // Born tiny, so the part of a new puff below the road (which cuts it with a hard edge) is
    // small; by the time it has grown it has risen clear.
    ps.sizeOverLifetime = engine::AnimationCurve(
        {{0.0f, 0.12f, 4.4f, 4.4f}, {0.2f, 1.0f, 2.75f, 2.75f}, {1.0f, 3.2f, 2.75f, 2.75f}});
    // Alpha keys are value, then time: a puff fades in over the first 6% of its life, thins to 0.6
    // by 40% and is gone at the end, so it neither pops in nor cuts off.
    ps.colorOverLifetime = engine::Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                            {{0.0f, 0.0f}, {1.0f, 0.06f}, {0.6f, 0.4f}, {0.0f, 1.0f}});
    return ps;
}

ParticleSystem& Sparks(GameObject& parent) {
    GameObject& o = GameObject::Create("Sparks", &parent.transform());
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.SetSharedMaterial(ParticleSystem::CreateDefaultMaterial(engine::BlendMode::Additive));
    ps.castShadows = false;
    // Additive blending gives the same sum in whatever order the sparks are drawn, so sorting them
    // would be wasted work.
    ps.sortByDistance = false;
    ps.rateOverTime = 0.0f;
    ps.maxParticles = 300;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.1f;
    ps.startSpeed = FloatRange(3.0f, 7.0f);
    ps.startLifetime = FloatRange(0.2f, 0.5f);
    ps.startSize = FloatRange(0.05f, 0.12f);
    ps.startColor = Color(1.0f, 0.55f, 0.15f, 1.0f);
    ps.gravityModifier = 1.0f;
    return ps;
}

engine::TrailRenderer& SkidTrail(GameObject& holder) {
    GameObject& o = GameObject::Create("SkidTrail", &holder.transform());
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    auto material = engine::TrailRenderer::CreateDefaultMaterial(engine::BlendMode::AlphaBlend);
    material->SetMainColor(Color(0.07f, 0.07f, 0.07f, 0.7f));
    trail.SetSharedMaterial(material);
    trail.castShadows = false;
    trail.receiveShadows = false;
    trail.alignment = engine::TrailAlignment::Flat;
    trail.time = 8.0f;
    trail.minVertexDistance = 0.2f;
    trail.widthMultiplier = 0.24f;
    // Alpha eases to 0.8 over the first 70% of the gradient and falls to zero over the rest, so a
    // skid mark fades away instead of ending at a hard edge.
    trail.colorGradient = engine::Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                           {{1.0f, 0.0f}, {0.8f, 0.7f}, {0.0f, 1.0f}});
    return trail;
}

engine::AudioSource& Source(GameObject& parent, const char* name, const char* clip, bool loop,
                            float maxDistance) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    auto& s = o.AddComponent<engine::AudioSource>();
    // Sources stay silent by default; AddCarEffects turns this back on for the engine loop alone.
    s.SetPlayOnAwake(false);
    s.SetLoop(loop);
    // A null clip leaves the source without one, as the collision source is made.
    if (clip != nullptr) s.SetClip(CarSoundLibrary::Find(clip));
    s.SetSpatialBlend(1.0f);
    s.SetMinDistance(4.0f);
    s.SetMaxDistance(maxDistance);
    s.SetOutputAudioMixerGroup(GameMixer::Cars());
    return s;
}

}  // namespace

Orrindale::Kestova::Effects::FXController& CarEffectsBuilder::BuildFXController() {
    GameObject& o = GameObject::Create(kFxObject);
    // The object stays inactive while it is filled in, so that the controller wakes with its
    // templates, masks and quality settings in place. Anything it needs on waking must be set
    // before the SetActive(true) at the end.
    o.SetActive(false);
    auto& fx = o.AddComponent<Orrindale::Kestova::Effects::FXController>();
    GameObject& trails = GameObject::Create("Trails", &o.transform());
    GameObject& sounds = GameObject::Create("Sounds", &o.transform());
    fx.AsphaltSmokeParticles = &Smoke(o, "AsphaltSmoke", Color(0.90f, 0.90f, 0.92f, 0.7f), 2.0f, 1.0f, 2.8f);
    fx.GroundSmokeParticles = &Smoke(o, "GroundSmoke", Color(0.86f, 0.75f, 0.57f, 0.6f), 2.0f, 1.3f, 2.2f);
    fx.SparkParticles = &Sparks(o);
    // Without layer settings both masks keep the controller's own initial values.
    if (GameBalance::LayerSettings* layers = B::LayerSettings()) {
        fx.GroundMask = layers->BrakingGroundMask();
        fx.TrackMask = layers->RoadMask();
    }
    fx.TrailRef = &SkidTrail(trails);
    fx.TrailsHolder = &trails;
    fx.AudioSourceRef = &Source(sounds, "CollisionSource", nullptr, false, 120.0f);
    fx.SoundsHolder = &sounds;
    fx.Quality.Load(kQualityAsset);
    o.SetActive(true);
    return fx;
}

void CarEffectsBuilder::AddEngineSmokes(GameObject& car, const engine::Vector3& nose) {
    GameObject& holder = GameObject::Create("Engine Smokes", &car.transform());
    holder.transform().SetLocalPosition(nose);
    auto& smokes = holder.AddComponent<EngineSmokes>();
    // Emitting steadily, unlike the wheels' smoke; the worse the car, the thicker and darker.
    const auto puff = [&](const char* name, const Color& color, float rate, float size) -> ParticleSystem& {
        ParticleSystem& ps = Smoke(holder, name, color, size, 0.8f, 1.6f);
        ps.rateOverTime = rate;
        // The cap of 200 is not reached at these rates: the heaviest smoke emits 28 a second and a
        // puff lives at most 1.6 s, so about 45 are alive at once.
        ps.maxParticles = 200;
        // Switching the holder on must not by itself set all three smokes going at once.
        ps.playOnAwake = false;
        return ps;
    };
    smokes.light = &puff("Light", Color(0.85f, 0.85f, 0.85f, 0.35f), 8.0f, 0.8f);
    smokes.medium = &puff("Medium", Color(0.45f, 0.45f, 0.47f, 0.55f), 16.0f, 1.2f);
    smokes.heavy = &puff("Heavy", Color(0.12f, 0.12f, 0.13f, 0.75f), 28.0f, 1.7f);
    holder.SetActive(false);
}

void CarEffectsBuilder::AddCarEffects(GameObject& car, GameObject* body) {
    GameObject& sounds = GameObject::Create("Sounds", &car.transform());
    auto& engineSource = Source(sounds, "Engine", "Engine", true, 150.0f);
    engineSource.SetPlayOnAwake(true);
    // On an active car the source may already have woken with play-on-awake off, so setting the
    // flag is not enough and the loop is started here. On an inactive car this is skipped and the
    // flag does the job when the car wakes.
    if (engineSource.isActiveAndEnabled()) engineSource.Play();
    auto& slip = Source(sounds, "Slip", "AsphaltSlip", true, 100.0f);
    auto& backfire = Source(sounds, "Backfire", "Backfire", false, 150.0f);
    auto& sound = car.AddComponent<CarSoundController>();
    sound.EngineSource = &engineSource;
    sound.SlipSource = &slip;
    sound.BackFireSource = &backfire;
    sound.VolumeDown = 0.6f;
    // A car without a separate body object gets its sounds but no roll component.
    if (body != nullptr) car.AddComponent<BodyTilt>().Body = body;
}

}  // namespace kestova::scenes
