// What the weather costs a headless frame, side by side in one run: crag_pass (rain, thunder, the
// flash on the sun) and dune_highway (sandstorm) with the weather object switched off, with it on
// as a headless race has it (no particle curtains: nobody sees them), and with the curtain a
// window has added (its particles simulated as in a window; only their quads are not built). The
// player's car on the autopilot; a frame is everything the engine does in it. Read the ratios
// against "off"; a clear track has no weather object.
#include <benchmark/benchmark.h>

#include <string>

#include "car/input/GameOptions.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackScenes.h"
#include "scenes/track/WeatherBuilder.h"

namespace {

const char* const kTracks[] = {"crag_pass", "dune_highway"};

void BM_WeatherFrame(benchmark::State& state) {
    const std::string track = kTracks[state.range(0)];
    engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
    const int mode = static_cast<int>(state.range(1));  // 0 off, 1 as headless, 2 with the curtain
    engine::Engine e(engine::EngineConfig{.headless = true});
    kestova::scenes::DirectStart::Current() = kestova::scenes::DirectStart{};
    kestova::scenes::DirectStart::Current().autopilot = true;
    e.AddSystem<engine::InputSystem>();
    e.AddSystem<engine::RenderSystem>();
    e.AddSystem<engine::AudioSystem>(false);
    e.AddSystem<engine::AnimatorSystem>();
    GameMixer::Install();
    GameOptions::Install(e);
    kestova::scenes::RegisterAll(e);
    e.LoadScene(track);
    // The weather object is the one root of that name.
    engine::GameObject* sky = nullptr;
    for (const auto& root : e.activeScene()->rootObjects())
        if (root->name() == kestova::scenes::WeatherBuilder::kWeatherObject) sky = root.get();
    if (sky == nullptr) {
        state.SkipWithError("the track has no weather");
        return;
    }
    if (mode == 2) {
        if (track == "crag_pass")
            kestova::scenes::WeatherBuilder::RainCurtain(*sky);
        else
            kestova::scenes::WeatherBuilder::SandCurtain(*sky);
    }
    sky->SetActive(mode != 0);
    for (int i = 0; i < 180; ++i) e.Step();  // under way, the rain falling
    for (auto _ : state) e.Step();
    int particles = 0;
    for (engine::ParticleSystem* ps : sky->GetComponentsInChildren<engine::ParticleSystem>())
        particles += ps->particleCount();
    state.counters["particles"] = particles;
    const char* const modes[] = {" weather off", " weather as headless", " weather with its curtain"};
    state.SetLabel(track + modes[mode]);
}

}  // namespace

BENCHMARK(BM_WeatherFrame)->ArgsProduct({{0, 1}, {0, 1, 2}})->Iterations(1200)->Unit(benchmark::kMicrosecond);
