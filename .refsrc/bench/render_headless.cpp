// Cost of rendering headless: gathering the renderers and culling them for the main camera, as
// every headless frame (and every visibility answer) pays it. A road scene has a few thousand.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

// Boxes on a 20 m grid centred on the camera; a fifth or so fall inside its view.
void Populate(int count) {
    auto mesh = engine::MeshBuilder::Box();
    auto material = engine::Material::Create("Lit");
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>().farClipPlane = 600.0f;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int n = 0; n < count; ++n) {
        engine::GameObject& o = engine::GameObject::Create("box");
        const int column = n % side - side / 2;
        const int row = n / side - side / 2;
        o.transform().SetPosition(
            {static_cast<float>(column) * 20.0f, 0.0f, static_cast<float>(row) * 20.0f});
        engine::MeshRenderer::Attach(o, mesh, material);
    }
}

void BM_HeadlessRenderFrame(benchmark::State& state) {
    engine::Engine e;
    auto& render = e.AddSystem<engine::RenderSystem>();
    Populate(static_cast<int>(state.range(0)));
    e.Step();
    for (auto _ : state) render.Render();
    state.counters["visible"] = render.lastStats().visible;
}
BENCHMARK(BM_HeadlessRenderFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
