// What traffic costs a headless race: crag_pass (or KESTOVA_BENCH_TRACK) with the player's car on
// the autopilot and the track's own traffic at High (five cars alive). Side by side in one run:
//   BM_TrafficSpawnerStep  the spawner's own physics step alone (borders, classes, spawning);
//   BM_FixedStep/traffic   one whole frame of the race with its traffic;
//   BM_FixedStep/alone     the same race with the spawner stopped and its cars gone;
// so the spawner's share of a step and the traffic's share of a frame read as ratios, whatever
// the machine's speed. Counters: traffic cars alive and started. Pin it to one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "car/WorldLoading.h"
#include "car/handling/CarController.h"
#include "car/input/GameOptions.h"
#include "car/input/UserControl.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "road/Spawning.h"
#include "road/TrafficRandomizer.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackScenes.h"
#include "scenes/track/TrafficBuilder.h"

namespace {

namespace K = Orrindale::Kestova;

constexpr int kRook = 5;  // the heavy rear-driven car of the acceptance race

std::string Track() {
    const char* named = std::getenv("KESTOVA_BENCH_TRACK");
    return named != nullptr && *named != '\0' ? named : "crag_pass";
}

// A race under way: the track built, its traffic started, warmed up until traffic is about.
struct TrafficRace {
    std::unique_ptr<engine::Engine> e;
    K::Spawning* spawner = nullptr;

    explicit TrafficRace(bool traffic) {
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        e = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = true});
        kestova::scenes::DirectStart::Current() = kestova::scenes::DirectStart{};
        kestova::scenes::DirectStart::Current().autopilot = true;
        kestova::scenes::DirectStart::Current().carId = kRook;
        e->AddSystem<engine::InputSystem>();
        e->AddSystem<engine::RenderSystem>();
        e->AddSystem<engine::AudioSystem>(false);
        e->AddSystem<engine::AnimatorSystem>();
        GameMixer::Install();
        GameOptions::Install(*e);
        kestova::scenes::RegisterAll(*e);
        e->LoadScene(Track());
        for (const auto& root : e->activeScene()->rootObjects())
            if (root->name() == kestova::scenes::TrafficBuilder::kSpawnerObject)
                spawner = root->GetComponent<K::Spawning>();
        UserControl* player = e->FindObjectOfType<UserControl>();
        auto* car = player != nullptr ? player->gameObject().GetComponent<::CarController>() : nullptr;
        if (spawner == nullptr || car == nullptr) return;
        WorldLoading::Current().MaxTrafficCars = static_cast<int>(MaxTrafficCars::High);
        spawner->randomizer->Seed(7);
        spawner->Init(*car);
        e->StepSeconds(20.0f);
        if (!traffic) {
            spawner->ResetTraffic();
            spawner->StopTraffic();
        }
    }
    bool Ready() const { return spawner != nullptr; }
};

void Counters(benchmark::State& state, const K::Spawning& spawner) {
    state.counters["alive"] = spawner.Alive();
    state.counters["spawned"] = spawner.spawned;
}

void BM_TrafficSpawnerStep(benchmark::State& state) {
    TrafficRace race(true);
    if (!race.Ready()) {
        state.SkipWithError("no traffic spawner on the track");
        return;
    }
    for (auto _ : state) {
        race.spawner->FixedUpdate();
        // The world moves on between steps, outside the measured time.
        state.PauseTiming();
        race.e->Step();
        state.ResumeTiming();
    }
    Counters(state, *race.spawner);
}
BENCHMARK(BM_TrafficSpawnerStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_FixedStep(benchmark::State& state) {
    TrafficRace race(state.range(0) != 0);
    if (!race.Ready()) {
        state.SkipWithError("no traffic spawner on the track");
        return;
    }
    for (auto _ : state) race.e->Step(race.e->clock.fixedDeltaTime);
    Counters(state, *race.spawner);
}
BENCHMARK(BM_FixedStep)->ArgName("traffic")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
