// The main menu's cost, headless:
//   * a frame of the menu opened on the track screen, every card built (the categories' and the
//     first category's tracks), against the same frame with the menu's canvas switched off (the
//     car on its turntable alone): the ratio is the interface's share. Goal: a frame under 1 ms.
//   * the wall time from START on the car screen to the race's countdown, through the loading
//     screen (its fade included), against loading the track scene directly; and from the results'
//     exit to the menu's first frame against loading the menu directly. Goals 2 s and 1 s.
// The profile is a new one in memory with every category unlocked; nothing is written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "car/WorldLoading.h"
#include "car/definition/DataCarPreset.h"
#include "car/input/GameOptions.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/UISystem.h"
#include "meta/Loading.h"
#include "meta/unlocks/TrackCategories.h"
#include "race/GameController.h"
#include "road/TrackData.h"
#include "saves/PlayerProfile.h"
#include "saves/Profile.h"
#include "scenes/CarCatalog.h"
#include "scenes/SceneRegistry.h"
#include "ui/base/LoadingScreenUI.h"
#include "ui/base/WindowsController.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace K = Orrindale::Kestova;

struct Game {
    engine::Engine engine{engine::EngineConfig{.headless = true}};
    engine::SettingsStore store;  // in memory
    Game() {
        engine::Log::SetQuiet(true);
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        GameOptions::SetStore(&store);
        engine.AddSystem<engine::InputSystem>();
        engine.AddSystem<engine::RenderSystem>();
        engine.AddSystem<engine::AudioSystem>(false);
        engine.AddSystem<engine::AnimatorSystem>();
        engine.AddSystem<engine::UISystem>();
        engine::Input::state().SetScreenSize(1280, 720);
        GameMixer::Install();
        GameOptions::Install(engine);
        kestova::scenes::RegisterAll(engine);
        K::Saves::PlayerProfile::SetCurrentProfile(K::Saves::Profile::OfflineProfile());
        for (K::TrackCategory* category : K::TrackCategories::All())
            K::Saves::PlayerProfile::AddUnlockedTrackCategory(static_cast<std::uint16_t>(category->Id));
    }
    // The menu opened on the first category's tracks.
    void OpenTracks() {
        K::Saves::Profile& profile = K::Saves::PlayerProfile::Current();
        profile.InitialMainMenuScreen = 2;
        profile.LastCategoryId = K::TrackCategories::All().front()->Id;
        engine.LoadScene("MainMenu");
        for (int i = 0; i < 30; ++i) engine.Step();  // the windows' fades are over
    }
    template <class Done>
    double StepUntil(Done done, int limit = 6000) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < limit && !done(); ++i) engine.Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

void BM_MenuFrame(benchmark::State& state) {
    Game game;
    game.OpenTracks();
    const bool ui = state.range(0) != 0;
    if (!ui)
        for (engine::GameObject* canvas : engine::ObjectPath::Find("Canvas"))
            if (canvas->transform().parent() == nullptr) canvas->SetActive(false);
    for (auto _ : state) game.engine.Step();
    state.SetLabel(ui ? "menu on the track screen" : "without the canvas");
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

const K::TrackData* FirstTrack() {
    const auto categories = K::TrackCategories::All();
    return categories.empty() || categories.front()->Tracks.empty()
               ? nullptr
               : categories.front()->Tracks.front().get();
}

// START on the car screen (the loading record filled as the track's SELECT fills it) to the first
// frame of the countdown, against the scene loaded directly.
void BM_StartToCountdown(benchmark::State& state) {
    const bool throughMenu = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        game.OpenTracks();
        const K::TrackData* track = FirstTrack();
        K::Loading::SelectCar(kestova::scenes::CarCatalog::Default());
        K::Loading::CarrerTrack(*track);
        state.ResumeTiming();
        if (throughMenu)
            K::Loading::LoadTrack();
        else
            game.engine.LoadScene(track->Scene);
        const double seconds = game.StepUntil([] {
            const K::LoadingScreenUI* screen = K::LoadingScreenUI::Instance();
            return GameController::Instance() != nullptr && (screen == nullptr || !screen->IsShown());
        });
        benchmark::DoNotOptimize(seconds);
    }
    state.SetLabel(throughMenu ? "START through the loading screen" : "the track loaded directly");
}
BENCHMARK(BM_StartToCountdown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The results' exit (the menu through the loading screen, steered to the track screen) to the
// menu's first frame with its window open, against the menu loaded directly.
void BM_ExitToMenu(benchmark::State& state) {
    const bool throughLoading = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        const K::TrackData* track = FirstTrack();
        K::Loading::SelectCar(kestova::scenes::CarCatalog::Default());
        K::Loading::CarrerTrack(*track);
        game.engine.LoadScene(track->Scene);
        game.engine.Step();
        K::Saves::PlayerProfile::Current().InitialMainMenuScreen = 2;
        K::Saves::PlayerProfile::Current().LastCategoryId = K::TrackCategories::All().front()->Id;
        state.ResumeTiming();
        if (throughLoading)
            K::Loading::LoadScene("MainMenu");
        else
            game.engine.LoadScene("MainMenu");
        const double seconds = game.StepUntil([] {
            const K::WindowsController* windows = K::WindowsController::Instance();
            return windows != nullptr && windows->CurrentWindow;
        });
        benchmark::DoNotOptimize(seconds);
    }
    state.SetLabel(throughLoading ? "exit through the loading screen" : "the menu loaded directly");
}
BENCHMARK(BM_ExitToMenu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
