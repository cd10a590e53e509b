// The race HUD's share of a headless frame: its UI pass (layout, animators, draw lists built and
// dropped) with the on-screen controls of a phone, against the same frame without the HUD, and
// the hit test of three fingers held on the controls against none. Compare the pairs' times in
// one run (a ratio): the machine is shared and noisy. Goal: the HUD adds at most 200 us a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "car/input/ArrowsControlUI.h"
#include "car/input/CustomButton.h"
#include "car/input/GameOptions.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "race/hud/MobileControls.h"
#include "race/hud/RaceHud.h"

namespace {

struct Phone {
    engine::Engine engine;
    engine::SettingsStore store;  // in memory: nothing is written
    Phone(bool hud, int fingers) {
        engine::Log::SetQuiet(true);  // no race here: the drift display says so once per build
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        GameOptions::SetStore(&store);
        auto& input = engine.AddSystem<engine::InputSystem>();
        engine.AddSystem<engine::UISystem>();
        engine.AddSystem<engine::AnimatorSystem>();
        engine.AddSystem<engine::RenderSystem>();  // headless: the draw lists are built and dropped
        engine::Input::state().SetScreenSize(1280, 720);
        MobileControls::Build();
        if (hud) RaceHud::Build();
        engine.StepFrames(2);
        // Fingers held on the left arrow, the gas and the handbrake, moving a little every frame.
        auto* arrows = engine.FindObjectOfType<ArrowsControlUI>();
        const CustomButton* buttons[3] = {arrows->TurnLeftButton.get(), arrows->AccelerationButton.get(),
                                          arrows->HandbrakeButton.get()};
        auto frame = std::make_shared<int>(0);
        input.AddDevice([buttons, fingers, frame] {
            const float wiggle = static_cast<float>((*frame)++ % 8);
            for (int f = 0; f < fingers; ++f) {
                const engine::Vector2 at = buttons[f]->Center() + engine::Vector2(wiggle, 0.0f);
                if (*frame == 1)
                    engine::Input::state().BeginTouch(f, at);
                else
                    engine::Input::state().MoveTouch(f, at);
            }
        });
        engine.StepFrames(2);
    }
};

void BM_FrameWithHud(benchmark::State& state) {
    Phone phone(true, 3);
    for (auto _ : state) phone.engine.Step();
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutHud(benchmark::State& state) {
    Phone phone(false, 3);
    for (auto _ : state) phone.engine.Step();
}
BENCHMARK(BM_FrameWithoutHud)->Unit(benchmark::kMicrosecond);

// The hit test alone: the UI system's pass before the fixed steps, three fingers against none.
void BM_HitTestThreeFingers(benchmark::State& state) {
    Phone phone(true, 3);
    auto* ui = phone.engine.GetSystem<engine::UISystem>();
    for (auto _ : state) ui->BeforeFixedSteps();
}
BENCHMARK(BM_HitTestThreeFingers)->Unit(benchmark::kMicrosecond);

void BM_HitTestNoFinger(benchmark::State& state) {
    Phone phone(true, 0);
    auto* ui = phone.engine.GetSystem<engine::UISystem>();
    for (auto _ : state) ui->BeforeFixedSteps();
}
BENCHMARK(BM_HitTestNoFinger)->Unit(benchmark::kMicrosecond);

}  // namespace
