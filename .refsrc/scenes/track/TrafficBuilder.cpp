/*
 * Sets up the traffic of a track: one object with the car pool and the randomizer, and another
 * with the spawner that draws on them. Build wires them together from the definition's numbers and
 * offers the spawner as a service. MakeTemplate is handed to the pool as the function that makes a
 * car for a traffic entry, complete with driver, close-pass trigger, engine hum and hidden smoke.
 * A track without traffic, or with an asset that does not load, gives null before any object is
 * created.
 */
#include "scenes/track/TrafficBuilder.h"

#include "car/builder/CarBuilder.h"
#include "car/definition/CarPreset.h"
#include "car/handling/CarController.h"
#include "car/sound/CarSoundLibrary.h"
#include "car/sound/GameMixer.h"
#include "core/balance/C.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "race/CloseOvertake.h"
#include "race/CloseOvertakes.h"
#include "race/DriftController.h"
#include "road/OutOfBounds.h"
#include "road/Spawning.h"
#include "road/Track.h"
#include "road/TrackTraffic.h"
#include "road/TrafficCar.h"
#include "road/TrafficDensity.h"
#include "road/TrafficDriver.h"
#include "road/TrafficPool.h"
#include "road/TrafficRandomizer.h"
#include "road/weather/TrafficEngineSmoke.h"
#include "scenes/track/TrackBuilder.h"

namespace kestova::scenes {

namespace K = Orrindale::Kestova;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Dark smoke from under the bonnet, for a car that has been hit (hidden until then).
void EngineSmoke(GameObject& car, const CarPreset& preset) {
    const auto& body = preset.CarTemplate().Body;
    GameObject& o = GameObject::Create(K::TrafficPool::kEngineSmokeName, &car.transform());
    o.transform().SetLocalPosition(Vector3(0.0f, body.BeltHeight, body.Length * 0.35f));
    o.transform().SetLocalRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.SetSharedMaterial(engine::ParticleSystem::CreateDefaultMaterial(engine::BlendMode::AlphaBlend));
    ps.castShadows = false;
    ps.receiveShadows = false;
    ps.rateOverTime = 14.0f;
    // Room to spare: 14 particles a second living at most 2.5 seconds make about 35 at a time.
    ps.maxParticles = 120;
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeAngle = 15.0f;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = engine::FloatRange(1.0f, 1.8f);
    ps.startLifetime = engine::FloatRange(1.5f, 2.5f);
    ps.startSize = engine::FloatRange(0.8f, 1.4f);
    ps.startColor = engine::ColorRange(Color(0.22f, 0.22f, 0.22f, 0.8f), Color(0.35f, 0.35f, 0.35f, 0.7f));
    // A slightly negative gravity makes the smoke drift upwards instead of falling.
    ps.gravityModifier = -0.05f;
    ps.sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 2.5f);
    // The emitter's object is switched off, so the component that lights it is put on the car and
    // keeps a pointer to it.
    o.SetActive(false);
    // Any contact lights it, until the pool hands the car out again.
    auto& smoke = car.AddComponent<K::TrafficEngineSmoke>();
    smoke.Smoke = &o;
    // Looked up once, here, so the controller must be on the car before this function is called.
    smoke.Controller = car.GetComponent<::CarController>();
}

// A quiet loop of the engine sound, so passing traffic is heard but never drowns the player.
void Hum(GameObject& car) {
    GameObject& o = GameObject::Create(TrafficBuilder::kHumObject, &car.transform());
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetClip(CarSoundLibrary::Find("Engine"));
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    source.SetVolume(TrafficBuilder::kHumVolume);
    source.SetPitch(0.7f);
    source.SetSpatialBlend(1.0f);
    source.SetMinDistance(3.0f);
    source.SetMaxDistance(60.0f);
    source.SetOutputAudioMixerGroup(GameMixer::Cars());
}

// The margins are added on both sides, hence the factor of two: a body 1.8 m wide with a margin of
// 1 m would get a box 3.8 m wide. The centre is raised by half the height, so the box reaches from
// the car's origin up to the full body height. As a trigger it notices overlaps without pushing
// anything.
void CloseZone(GameObject& car, const CarPreset& preset) {
    const auto& body = preset.CarTemplate().Body;
    GameObject& o = GameObject::Create(TrafficBuilder::kCloseZoneObject, &car.transform());
    o.SetLayer(TrafficBuilder::kCloseZoneLayer);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter(Vector3(0.0f, body.Height * 0.5f, 0.0f));
    box.SetSize(Vector3(body.Width + 2.0f * TrafficBuilder::kZoneSide, body.Height,
                        body.Length + 2.0f * TrafficBuilder::kZoneEnd));
    auto& zone = o.AddComponent<K::CloseOvertake>();
    zone.config = engine::Resources::Load<K::Data::CloseOvertakes>(K::Data::CloseOvertakes::kAssetPath);
}

}  // namespace

// Gives null for an entry without a car preset. The car must be built first, since the calls after
// it attach their objects and components to it.
GameObject* TrafficBuilder::MakeTemplate(K::TrafficCar& config, engine::Transform& holder) {
    const CarPreset* preset = config.carTemplate.get();
    if (preset == nullptr) return nullptr;
    GameObject& car = CarBuilder::BuildCar(*preset, CarPose{}, &holder);
    car.SetTag(C::CarTag);
    car.AddComponent<K::AI::TrafficDriver>();
    CloseZone(car, *preset);
    Hum(car);
    EngineSmoke(car, *preset);
    return &car;
}

K::Spawning* TrafficBuilder::Build(const TrackDefinition& definition, K::Track& track) {
    if (!definition.traffic) return nullptr;
    const TrackDefinition::Traffic& setup = *definition.traffic;
    auto* traffic = engine::Resources::Load<K::TrackTraffic>(setup.traffic);
    auto* density = engine::Resources::Load<K::TrafficDensity>(setup.density);
    if (traffic == nullptr || density == nullptr) return nullptr;  // Resources said why

    // The last entry pairs the layer with itself, so the zones of two traffic cars do not set each
    // other off.
    for (int layer : {TrackBuilder::kRoadLayer, TrackBuilder::kBrakingGroundLayer, kCloseZoneLayer})
        engine::Physics::IgnoreLayerCollision(kCloseZoneLayer, layer);
    // Set before the pool is created, so the maker is in place by the time the pool can ask for a
    // car.
    K::TrafficPool::SetTemplateMaker(MakeTemplate);

    GameObject& trafficObject = GameObject::Create(kTrafficObject);
    auto& pool = trafficObject.AddComponent<K::TrafficPool>();
    pool.min = setup.poolMin;
    pool.size = setup.poolSize;
    auto& randomizer = trafficObject.AddComponent<K::TrafficRandomizer>();
    randomizer.traffic = traffic;
    randomizer.density = density;
    randomizer.pool = &pool;

    GameObject& spawnerObject = GameObject::Create(kSpawnerObject);
    // Kept inactive while its fields are filled, so it cannot run with a null track or randomizer.
    // It is also returned inactive, and whoever uses it has to switch it on.
    spawnerObject.SetActive(false);
    auto& spawner = spawnerObject.AddComponent<K::Spawning>();
    spawner.track = &track;
    spawner.randomizer = &randomizer;
    spawner.viewDistanceAhead = setup.viewDistanceAhead;
    spawner.viewDistanceBehind = setup.viewDistanceBehind;
    spawner.despawnDistanceAhead = setup.despawnDistanceAhead;
    spawner.despawnDistanceBehind = setup.despawnDistanceBehind;
    spawner.speedMultiplier = setup.speedMultiplier;
    spawner.despawnTimeout = setup.despawnTimeout;
    // Collects the volumes that exist at this moment, so Build must run after they have been made;
    // later ones are not picked up.
    for (K::OutOfBounds* volume : engine::Engine::Current().FindObjectsOfType<K::OutOfBounds>())
        spawner.bounds.emplace_back(volume);
    // The race finds its traffic here; the close zones find the player's statistics in the race.
    engine::Engine::Current().Services().Provide<K::Spawning>(spawner, &spawner);
    // The same spawner is offered a second time under TrafficStatistics, so that users of that
    // type need not know about Spawning.
    engine::Engine::Current().Services().Provide<TrafficStatistics>(spawner, &spawner);
    // Passing a function means the player's statistics are looked up when they are needed and not
    // fixed now.
    K::CloseOvertake::SetStatisticsSource([] { return DriftController::PlayerStatistics(); });
    return &spawner;
}

}  // namespace kestova::scenes
