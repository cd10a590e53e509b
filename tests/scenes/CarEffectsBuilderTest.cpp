// The authored effects as a race scene gets them: the controller with its templates and quality
// presets, announced to the cars, and a car's sounds routed to the mixer's car group.
#include <gtest/gtest.h>

#include "car/effects/BodyTilt.h"
#include "car/effects/CarSoundController.h"
#include "car/effects/game/FXController.h"
#include "car/handling/CarController.h"
#include "car/sound/CarSoundLibrary.h"
#include "car/sound/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/QualitySettings.h"
#include "scenes/CarEffectsBuilder.h"

using kestova::scenes::CarEffectsBuilder;

// No scene is loaded and no frame is stepped here, so everything checked must already hold when
// the builder calls return.
TEST(CarEffectsBuilder, BuildsTheControllerAndACarsSounds) {
    // Clears loaded resources first, so that nothing an earlier test loaded in this process stands
    // in for the files under this root.
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    engine::Engine engine;
    engine.AddSystem<engine::AudioSystem>(false);
    auto& fx = CarEffectsBuilder::BuildFXController();
    EXPECT_EQ(CarEffects::Current(), &fx);
    ASSERT_TRUE(fx.Quality);
    // Compared with the engine's own count rather than a number, so a quality level added without
    // a preset fails here.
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
    // The body is made first because it is passed in; the last check expects BodyTilt to hold this
    // very object, not another one.
    CarEffectsBuilder::AddCarEffects(car, &body);
    auto* sound = car.GetComponent<CarSoundController>();
    ASSERT_NE(sound, nullptr);
    // With no frame run, the engine sound has to be started by AddCarEffects itself. The backfire
    // source is only checked for its clip.
    EXPECT_TRUE(sound->EngineSource->isPlaying());
    EXPECT_EQ(sound->EngineSource->clip(), CarSoundLibrary::Find("Engine"));
    EXPECT_EQ(sound->EngineSource->outputAudioMixerGroup(), GameMixer::Cars());
    EXPECT_EQ(sound->BackFireSource->clip(), CarSoundLibrary::Find("Backfire"));
    ASSERT_NE(car.GetComponent<BodyTilt>(), nullptr);
    EXPECT_EQ(car.GetComponent<BodyTilt>()->Body.get(), &body);
}
