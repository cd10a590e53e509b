// Cost of the audio mix per frame: a race's worth of looping 3D car sounds (engine, slip and a
// collision one-shot per car) mixed for one 1/60 s frame (800 stereo frames at 48 kHz).
#include <benchmark/benchmark.h>

#include <vector>

#include "car/sound/CarSoundClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

void BM_MixOneFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    engine::Engine engine;
    auto& audio = engine.AddSystem<engine::AudioSystem>();
    engine::GameObject::Create("camera").AddComponent<engine::AudioListener>();
    const auto engineLoop = CarSoundClips::EngineLoop();
    const auto slip = CarSoundClips::AsphaltSlip();
    const auto thump = CarSoundClips::CollisionThump(CarSoundClips::Surface::Metal);
    for (int i = 0; i < cars; ++i) {
        auto& car = engine::GameObject::Create("car");
        car.transform().SetPosition(engine::Vector3(static_cast<float>(i % 5) * 4.0f, 0.0f, 10.0f * i));
        for (const auto& clip : {engineLoop, slip}) {
            auto& s = car.AddComponent<engine::AudioSource>();
            s.SetPlayOnAwake(false);
            s.SetClip(clip);
            s.SetLoop(true);
            s.SetSpatialBlend(1.0f);
            s.SetPitch(0.5f + 1.75f * static_cast<float>(i) / static_cast<float>(cars));
            s.Play();
        }
        car.GetComponent<engine::AudioSource>()->PlayOneShot(thump);
    }
    std::vector<float> out(2 * 800);
    for (auto _ : state) {
        audio.MixFrames(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sources"] = 2 * cars;
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(21)->Unit(benchmark::kMicrosecond);

}  // namespace
