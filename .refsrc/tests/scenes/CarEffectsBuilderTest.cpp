// The authored effects as a race scene gets them: the controller with its templates and quality
// presets, announced to the cars, and a car's sounds routed to the mixer's car group.
#include <gtest/gtest.h>

#include <string>

#include "car/effects/BodyTilt.h"
#include "car/effects/CarSoundController.h"
#include "car/effects/game/FXController.h"
#include "car/handling/CarController.h"
#include "car/input/PlayerControl.h"
#include "car/sound/CarSoundLibrary.h"
#include "car/sound/GameMixer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "scenes/CarEffectsBuilder.h"
#include "scenes/PlayerCar.h"
#include "scenes/ProvingGround.h"
#include "scenes/SceneRegistry.h"

using kestova::scenes::CarEffectsBuilder;

TEST(CarEffectsBuilder, BuildsTheControllerAndACarsSounds) {
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    engine.AddSystem<engine::AudioSystem>(false);
    auto& fx = CarEffectsBuilder::BuildFXController();
    EXPECT_EQ(CarEffects::Current(), &fx);
    ASSERT_TRUE(fx.Quality);
    EXPECT_EQ(fx.Quality->Presets.size(), static_cast<size_t>(engine::QualitySettings::count()));
    EXPECT_FALSE(fx.TrailRef->gameObject().activeSelf());
    EXPECT_FALSE(fx.AudioSourceRef->gameObject().activeSelf());
    EXPECT_NE(fx.GetParticles(9), fx.GetParticles(8)) << "loose ground has its own dust";
    engine::TrailRenderer* trail = fx.GetTrail({0, 0, 0});
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->alignment, engine::TrailAlignment::Flat);

    engine::GameObject& car = engine::GameObject::Create("Car");
    car.AddComponent<CarController>();
    engine::GameObject& body = engine::GameObject::Create("Body", &car.transform());
    CarEffectsBuilder::AddCarEffects(car, &body);
    auto* sound = car.GetComponent<CarSoundController>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->EngineSource->isPlaying());
    EXPECT_EQ(sound->EngineSource->clip(), CarSoundLibrary::Find("Engine"));
    EXPECT_EQ(sound->EngineSource->outputAudioMixerGroup(), GameMixer::Cars());
    EXPECT_EQ(sound->BackFireSource->clip(), CarSoundLibrary::Find("Backfire"));
    ASSERT_NE(car.GetComponent<BodyTilt>(), nullptr);
    EXPECT_EQ(car.GetComponent<BodyTilt>()->Body.get(), &body);
}

// On the proving ground, a car spinning its wheels from a standstill smokes from the system of the
// ground it stands on and lays skid trails from the pool.
namespace {

struct Burnout {
    int asphalt = 0, ground = 0, trails = 0;
    int collisionSources = 0;
    bool slipPlaying = false;
    std::string slipClip;
    float enginePitch = 0.0f;
};

// Full throttle for `frames` frames from (x, z), facing along `heading` (degrees about up).
Burnout BurnoutAt(float x, float z, float heading = 0.0f, int frames = 90) {
    engine::Engine engine;
    engine.AddSystem<engine::RenderSystem>();  // the car must be seen to smoke
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    kestova::scenes::RegisterAll(engine);
    engine.LoadScene(kestova::scenes::ProvingGround::kSceneName);
    engine::GameObject* car = nullptr;
    for (auto* c : engine.FindObjectsOfType<CarController>()) car = &c->gameObject();
    if (car == nullptr) return {};
    car->GetComponent<PlayerControl>()->SetEnabled(false);
    auto* controller = car->GetComponent<CarController>();
    car->GetComponent<engine::Rigidbody>()->MovePosition({x, 0.05f, z});
    car->GetComponent<engine::Rigidbody>()->MoveRotation(engine::Quat::Euler(0.0f, heading, 0.0f));
    for (int i = 0; i < frames; ++i) {
        controller->UpdateControls(0.0f, 1.0f, false, false);
        engine.StepFrames(1);
    }
    auto* fx = engine.FindObjectOfType<Orrindale::Kestova::Effects::FXController>();
    if (fx == nullptr) return {};
    int onWheels = 0;  // lent trails hang under the wheels, not the holder
    for (auto* trail : engine.FindObjectsOfType<engine::TrailRenderer>())
        onWheels += trail->transform().parent() != &fx->TrailsHolder->transform() ? 1 : 0;
    auto* sound = car->GetComponent<CarSoundController>();
    return {fx->AsphaltSmokeParticles->particleCount(),
            fx->GroundSmokeParticles->particleCount(),
            onWheels,
            fx->SourceCount,
            sound->SlipSource->isPlaying(),
            sound->SlipSource->clip() ? sound->SlipSource->clip()->name() : std::string(),
            sound->EngineSource->pitch()};
}

}  // namespace

TEST(CarEffectsBuilder, ABurnoutSmokesFromTheGroundUnderTheWheels) {
    using kestova::scenes::ProvingGround;
    const Burnout asphalt = BurnoutAt(0.0f, ProvingGround::kStartZ);
    EXPECT_GT(asphalt.asphalt, 20);
    EXPECT_EQ(asphalt.ground, 0);
    EXPECT_GE(asphalt.trails, 2) << "both driven wheels leave a mark";
    EXPECT_TRUE(asphalt.slipPlaying);
    EXPECT_EQ(asphalt.slipClip, CarSoundLibrary::Find("AsphaltSlip")->name());
    EXPECT_GT(asphalt.enginePitch, 0.7f) << "revving";
    const Burnout loose = BurnoutAt(ProvingGround::kLooseX, ProvingGround::kLooseZ - 20.0f);
    EXPECT_GT(loose.ground, 20);
    EXPECT_EQ(loose.asphalt, 0);
    EXPECT_EQ(loose.collisionSources, 0);
    EXPECT_TRUE(loose.slipPlaying);
    EXPECT_EQ(loose.slipClip, CarSoundLibrary::Find("GroundSlip")->name());
}

// Driving into the short barrier wall east of the start makes a collision sound.
TEST(CarEffectsBuilder, HittingTheBarrierMakesACollisionSound) {
    const Burnout crash = BurnoutAt(40.0f, -40.0f, 90.0f, 240);
    EXPECT_GE(crash.collisionSources, 1);
}

// The listener rides with the race camera, so the player's own engine is heard close by and
// centred, not from the scene's origin.
TEST(CarEffectsBuilder, ThePlayersEngineIsHeardFromTheCamera) {
    engine::Engine engine;
    engine.AddSystem<engine::AudioSystem>(false);
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    kestova::scenes::RegisterAll(engine);
    engine.LoadScene(kestova::scenes::ProvingGround::kSceneName);
    engine.StepFrames(5);
    engine::AudioListener* ear = engine::AudioListener::active();
    ASSERT_NE(ear, nullptr);
    engine::GameObject* car = engine.Find(kestova::scenes::PlayerCar::kObjectName);
    ASSERT_NE(car, nullptr);
    EXPECT_LT(glm::length(ear->transform().position() - car->transform().position()), 12.0f);
    auto* sound = car->GetComponent<CarSoundController>();
    ASSERT_TRUE(sound->EngineSource->isPlaying());
    float left = 0.0f, right = 0.0f;
    sound->EngineSource->ComputeGains(left, right);
    EXPECT_GT(left, 0.3f * sound->EngineSource->volume());
    EXPECT_NEAR(left, right, 0.05f * left) << "straight ahead of the listener";
}
