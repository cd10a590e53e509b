// A race's worth of real cars on a track scene, headless: the player's car and 20 more, all built
// by CarBuilder (the catalogue's cars in turn) with their effects and sound, each driven by the
// autopilot along a forward lane with the throttle open, every car of a lane at that lane's pace
// (the autopilot does not overtake). The track is dune_highway (4.5 km), or the one named by
// KESTOVA_BENCH_TRACK; KESTOVA_BENCH_CARS=1 lists every car's state at the end. Measured:
//   * BM_CarFixedStep: one fixed step alone: every FixedUpdate (CarController's engine, gearbox,
//     steering help and wheel slips among them), the physics simulation with the wheel colliders,
//     and the contact delivery;
//   * BM_CarFrame: one whole 1/60 s frame as the game runs it (on average 0.83 fixed steps, then
//     the autopilots, wheel models, smoke and skid trails, sounds, culling and the audio mix).
// A car that nears the end of the track is put back at its start with a fresh autopilot, outside
// the measured time. The counters show that the cars were driving on their wheels.
// A race's worth of real cars on a track scene, headless (BenchRace.h): the player's car and 20
// more. Measured over a fixed window of steps, the same stretch of road every run:
//   * BM_CarFixedStep: one fixed step alone: every FixedUpdate (CarController's engine, gearbox,
//     steering help and wheel slips among them), the physics simulation with the wheel colliders,
//     and the contact delivery;
//   * BM_CarFrame: one whole 1/60 s frame as the game runs it (on average 0.83 fixed steps, then
//     the autopilots, wheel models, smoke and skid trails, sounds, culling and the audio mix).
// The counters show that the cars were driving on their wheels; `stuck` counts the cars left
// with no wheel on the ground. KESTOVA_BENCH_CARS=1 lists every car's state at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BenchRace.h"

namespace {

using bench_race::Race;

constexpr int kWindowSteps = 3000;  // 60 s of racing after the 6 s start
constexpr int kWindowFrames = 3600;

void Report(const Race& race, benchmark::State& state) {
    if (std::getenv("KESTOVA_BENCH_CARS")) race.ListCars(stderr);
    int grounded = 0;
    for (const bench_race::RaceCar& entry : race.cars) grounded += Race::WheelsDown(*entry.car);
    state.counters["cars"] = static_cast<double>(race.cars.size());
    state.counters["mean_kmh"] = race.MeanKmh();
    state.counters["wheels_grounded"] = grounded;
    state.counters["stuck"] = race.Stuck();
}

void BM_CarFixedStep(benchmark::State& state) {
    Race race;
    if (!race.ready()) {
        state.SkipWithError("no race");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        race.Recycle();
        state.ResumeTiming();
        // Only the step itself is timed.
        state.SetIterationTime(race.FixedStep());
    }
    Report(race, state);
    state.SetLabel("one 0.02 s fixed step, 21 built cars on a track");
}
BENCHMARK(BM_CarFixedStep)->UseManualTime()->Iterations(kWindowSteps)->Unit(benchmark::kMicrosecond);

void BM_CarFrame(benchmark::State& state) {
    Race race;
    if (!race.ready()) {
        state.SkipWithError("no race");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (race.Recycle()) race.engine.Step();
        state.ResumeTiming();
        race.engine.Step();
    }
    Report(race, state);
    state.SetLabel("one 1/60 s frame, 21 built cars with effects and sound");
}
BENCHMARK(BM_CarFrame)->Iterations(kWindowFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
