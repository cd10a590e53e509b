// What dressing a car costs: the body, rear lights and wheel meshes generated from a body shape,
// and the whole look (meshes, objects, renderers, paint) as the car builder makes it for every
// car it spawns.
#include <benchmark/benchmark.h>

#include "car/definition/CarTemplateData.h"
#include "car/visual/CarBodyMeshBuilder.h"
#include "car/visual/CarVisual.h"
#include "car/visual/WheelMeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

void BM_BodyMesh(benchmark::State& state) {
    const CarBodyShape shape;
    for (auto _ : state) benchmark::DoNotOptimize(CarBodyMeshBuilder::Body(shape));
}
BENCHMARK(BM_BodyMesh);

void BM_WheelMesh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(WheelMeshBuilder::Build("Mesh", 0.31f, 0.22f));
}
BENCHMARK(BM_WheelMesh);

void BM_WholeLook(benchmark::State& state) {
    engine::Engine engine;
    const CarTemplateData car;
    for (auto _ : state) {
        engine::GameObject& root = engine::GameObject::Create("Car");
        benchmark::DoNotOptimize(&CarVisual::Build(root, car, {"FiveSpoke"}));
        state.PauseTiming();
        engine::GameObject::Destroy(root);
        engine.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeLook);

}  // namespace
