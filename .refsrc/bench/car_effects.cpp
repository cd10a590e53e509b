// Cost of a frame of the car effects in a busy race: `cars` cars sliding with both rear wheels
// smoking into the authored smoke system (one puff per wheel per frame, as at the highest quality)
// and re-taking a skid trail from the pool every half second, headless (no geometry is built, the
// bounds are), plus the collision sound pool under a collision per car per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "car/effects/game/FXController.h"
#include "car/handling/CarController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenes/CarEffectsBuilder.h"

namespace {

void BM_EffectsFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
    engine::Engine engine;
    engine.AddSystem<engine::RenderSystem>();
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    auto& fx = kestova::scenes::CarEffectsBuilder::BuildFXController();
    auto material = engine::Material::Create("Lit");
    struct Car {
        CarController* controller;
        engine::GameObject* wheels[2];
        engine::TrailRenderer* trails[2] = {nullptr, nullptr};
    };
    std::vector<Car> list;
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    for (int i = 0; i < cars; ++i) {
        auto& o = engine::GameObject::Create("Car");
        o.transform().SetPosition({static_cast<float>(i % 4) * 4.0f - 6.0f, 0.0f, 10.0f + 6.0f * i});
        Car car{&o.AddComponent<CarController>(), {}};
        car.controller->BaseView = &engine::MeshRenderer::Attach(o, engine::MeshBuilder::Box(), material);
        for (int w = 0; w < 2; ++w) car.wheels[w] = &engine::GameObject::Create("Wheel", &o.transform());
        list.push_back(car);
    }
    engine::ParticleSystem* smoke = fx.GetParticles(8);
    engine::ParticleSystem::EmitParams puff;
    long frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) {
            Car& car = list[i];
            car.controller->gameObject().transform().Translate({0.05f, 0.0f, 0.0f});
            for (int w = 0; w < 2; ++w) {
                puff.position = car.wheels[w]->transform().position();
                smoke->Emit(puff, 1);
                if ((frame + static_cast<long>(i)) % 30 == 0) {
                    if (car.trails[w]) fx.SetFreeTrail(*car.trails[w]);
                    car.trails[w] = fx.GetTrail(car.wheels[w]->transform().position());
                    if (car.trails[w]) car.trails[w]->transform().SetParent(&car.wheels[w]->transform());
                }
            }
            if ((frame + static_cast<long>(i)) % 60 == 0) {
                engine::Collision hit;
                hit.contacts.push_back({});
                hit.relativeVelocity = {0.0f, 0.0f, 8.0f};
                hit.otherObject = &wall;
                fx.PlayCollisionSound(*car.controller, hit);
            }
        }
        engine.StepFrames(1);
        ++frame;
    }
    state.counters["particles"] = static_cast<double>(smoke->particleCount());
    state.counters["sources"] = static_cast<double>(fx.SourceCount);
}
BENCHMARK(BM_EffectsFrame)->Arg(1)->Arg(6)->Arg(21)->Unit(benchmark::kMicrosecond);

}  // namespace
