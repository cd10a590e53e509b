// Tyre smoke of a built car: a sliding wheel emits at the rate its graphics quality allows, not
// once every frame, so low quality levels carry fewer particles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "DrivingFixture.h"
#include "car/handling/CarEffects.h"
#include "car/handling/WheelParticles.h"
#include "car/input/GameOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"

using namespace driving;

namespace {

// Effects that hand every wheel the same smoke system and nothing else.
class SmokeOnly : public engine::Component, public CarEffects {
public:
    engine::Ref<engine::ParticleSystem> Smoke;
    engine::ParticleSystem* GetParticles(int) override { return Smoke.get(); }
    engine::TrailRenderer* GetTrail(const engine::Vector3&) override { return nullptr; }
    void SetFreeTrail(engine::TrailRenderer&) override {}
    bool Trails() const override { return false; }
    void PlayCollisionSound(CarController&, const engine::Collision&) override {}
};

struct WheelSmokeTest : DrivingFixture {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestova_wheel_smoke_" + std::to_string(::getpid()));
    std::unique_ptr<engine::SettingsStore> store;
    engine::ParticleSystem* smoke = nullptr;

    WheelSmokeTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::SettingsStore>(dir);
        GameOptions::SetStore(store.get());
        engine.AddSystem<engine::RenderSystem>();
        auto& fx = engine::GameObject::Create("FX").AddComponent<SmokeOnly>();
        auto& ps = engine::GameObject::Create("Smoke").AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 0.0f;
        ps.startLifetime = 100.0f;
        ps.maxParticles = 100000;
        fx.Smoke = &ps;
        smoke = &ps;
        engine.Services().Provide<CarEffects>(fx, &fx);
    }
    ~WheelSmokeTest() override {
        // The store goes before the fixture's engine: the engine must not keep pointing at it.
        GameOptions::SetStore(nullptr);
        std::filesystem::remove_all(dir);
    }

    // Particles the car's wheels emit in one second of a locked-rear slide at `quality`.
    int SmokeOfOneSecondOfSlide(int quality) {
        GameOptions::SetCurrentQuality(quality);
        CarController& car = Build(2);
        // A camera behind the car, so the car is seen and its wheels smoke.
        auto& cam = engine::GameObject::Create("Camera");
        cam.transform().SetParent(&car.transform(), false);
        cam.transform().SetLocalPosition({0.0f, 2.0f, -8.0f});
        cam.AddComponent<engine::Camera>();
        Settle(0.5f);
        Launch(car, 80.0f);
        Drive(car, [](CarController&) {
            Inputs in;
            in.handbrake = true;
            return in;
        });
        Run(0.3f);  // the rear wheels lock
        EXPECT_TRUE(car.CarIsVisible());
        EXPECT_GT(car.Wheels[2].CurrentMaxSlip(), car.Wheels[2].SlipForGenerateParticle);
        const int before = smoke->particleCount();
        Run(1.0f);
        const int emitted = smoke->particleCount() - before;
        engine::GameObject::Destroy(car.gameObject());
        engine.Step();
        return emitted;
    }
};

TEST_F(WheelSmokeTest, SlidingWheelsSmokeAtTheRateOfTheirQualityLevel) {
    const WheelParticles* rates = engine::Resources::Load<WheelParticles>(CarBuilder::kWheelParticlesAsset);
    ASSERT_NE(rates, nullptr);
    ASSERT_EQ(rates->ParticlesPerSecond.size(), static_cast<size_t>(engine::QualitySettings::count()))
        << "one rate per quality level";
    const int lowest = SmokeOfOneSecondOfSlide(0);
    const int highest = SmokeOfOneSecondOfSlide(engine::QualitySettings::count() - 1);
    // Two sliding rear wheels, each at most its rate per second (one more for the first frame),
    // where one particle every frame would make 120.
    EXPECT_GT(lowest, 0);
    EXPECT_LE(lowest, 2 * (rates->ParticlesPerSecond.front() + 1));
    EXPECT_GT(highest, 2 * lowest);
}

}  // namespace
