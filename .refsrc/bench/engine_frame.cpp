// Cost of the engine's frame loop itself: 1,000 objects with one behaviour each, headless.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    void FixedUpdate() override { angle -= 0.5f; }
};

void Populate(int count) {
    for (int i = 0; i < count; ++i) engine::GameObject::Create("o").AddComponent<Spinner>();
}

// One headless frame of 1/60 s: on average 0.83 fixed steps, Update, routines and LateUpdate.
void BM_HeadlessFrame1000Objects(benchmark::State& state) {
    engine::Engine e;
    Populate(1000);
    e.Step();
    for (auto _ : state) e.Step();
    state.SetLabel("us per frame");
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

// Exactly one fixed step and nothing else: a frame whose delta equals the fixed step.
void BM_FixedStepNoPhysics1000Objects(benchmark::State& state) {
    engine::Engine e;
    Populate(1000);
    e.Step(0.02f);
    for (auto _ : state) e.Step(0.02f);
}
BENCHMARK(BM_FixedStepNoPhysics1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
