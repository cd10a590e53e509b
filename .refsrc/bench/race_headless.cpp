// The headless race as `kestova --race crag_pass --traffic high --autopilot` runs it: the loading
// record written as a career race, the race controller placing the car, the countdown, the
// autopilot to the finish, the end list. Figures, medians over the rounds:
//   * times real time, with and without the scene's build (against the 500 times a race should
//     run at);
//   * one fixed step of the race in µs, and the race controller's share of it (its fixed step
//     alone: the drift statistics of every car), measured side by side in the same steps;
//   * the traffic spawner's step in µs, once there is one in the scene;
//   * the scene's build in ms, and the process's peak resident memory (against 150 MB).
// Arguments: the number of rounds (default 3). KESTOVA_BENCH_TRACK names another track. Pin it to
// one core (taskset -c N): the machine is shared.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "car/WorldLoading.h"
#include "car/definition/DataCarPreset.h"
#include "car/input/GameOptions.h"
#include "car/sound/GameMixer.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimeLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/System.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "race/controller/GameController.h"
#include "road/TrackData.h"
#include "scenes/CarCatalog.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
using RaceController = Orrindale::Kestova::Controller::GameController;
constexpr double kWanted = 500.0;         // times real time
constexpr double kGiveUpSeconds = 900.0;  // of game time without an end

// Stamps a moment of the fixed step: at its start (before every component), or around the race
// controller's own step.
class StepProbe : public engine::Component {
    ENGINE_COMPONENT(StepProbe)
public:
    Clock::time_point* at = nullptr;
    void FixedUpdate() override { *at = Clock::now(); }
};

// Adds up the step from its start to the end of the contact delivery, and the controller's part.
class StepTotals : public engine::System {
public:
    Clock::time_point start{}, beforeRace{}, afterRace{};
    double stepSeconds = 0.0, raceSeconds = 0.0;
    long steps = 0;
    void FixedDeliver() override {
        stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        raceSeconds += std::chrono::duration<double>(afterRace - beforeRace).count();
        ++steps;
    }
};

struct RaceRun {
    bool ended = false;
    double gameSeconds = 0.0, raceWall = 0.0, buildWall = 0.0;
    double stepMicros = 0.0, raceMicros = 0.0;
};

engine::GameObject& Probe(const char* name, int order, Clock::time_point& at) {
    engine::GameObject& o = engine::GameObject::Create(name);
    auto& probe = o.AddComponent<StepProbe>();
    probe.SetExecutionOrder(order);
    probe.at = &at;
    return o;
}

RaceRun Race(const std::string& scene) {
    RaceRun run;
    engine::Engine e(engine::EngineConfig{.headless = true});
    kestova::scenes::DirectStart::Current().autopilot = true;
    e.AddSystem<engine::InputSystem>();
    e.AddSystem<engine::RenderSystem>();
    e.AddSystem<engine::AudioSystem>(false);
    e.AddSystem<engine::AnimatorSystem>();
    e.AddSystem<engine::UISystem>();  // the HUD's layout, as the executable has it
    GameMixer::Install();
    GameOptions::Install(e);
    kestova::scenes::RegisterAll(e);
    const auto* track = Orrindale::Kestova::TrackData::FindByScene(scene);
    if (track == nullptr || !kestova::scenes::LoadTrack(kestova::scenes::AssetsRoot(), scene)) return run;
    // As --race writes it for a career race at High traffic.
    WorldLoading& loading = WorldLoading::Current();
    loading.PlayerCar = kestova::scenes::CarCatalog::Find("rook");
    loading.LoadingSceneName = scene;
    loading.TrackMode = static_cast<int>(track->Mode);
    loading.Shadows = track->Shadows;
    loading.MaxTrafficCars = static_cast<int>(MaxTrafficCars::High);
    loading.TrackMultiplier = track->Multiplier;
    loading.GameMode = static_cast<int>(GameMode::Carrer);

    const Clock::time_point buildStart = Clock::now();
    e.LoadScene(scene);
    run.buildWall = std::chrono::duration<double>(Clock::now() - buildStart).count();
    RaceController* race = RaceController::Current();
    if (race == nullptr) return run;
    auto& totals = e.AddSystem<StepTotals>();
    Probe("Step start", INT_MIN, totals.start);
    Probe("Before the race", RaceController::kExecutionOrder - 1, totals.beforeRace);
    Probe("After the race", RaceController::kExecutionOrder + 1, totals.afterRace);

    const double startGame = e.clock.time;
    const Clock::time_point start = Clock::now();
    while (!race->m_GameIsEnded && e.clock.time - startGame < kGiveUpSeconds) e.Step();
    run.raceWall = std::chrono::duration<double>(Clock::now() - start).count();
    run.gameSeconds = e.clock.time - startGame;
    run.ended = race->m_GameIsEnded;
    if (totals.steps > 0) {
        run.stepMicros = totals.stepSeconds * 1e6 / static_cast<double>(totals.steps);
        run.raceMicros = totals.raceSeconds * 1e6 / static_cast<double>(totals.steps);
    }
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
    const char* named = std::getenv("KESTOVA_BENCH_TRACK");
    const std::string scene = named != nullptr && *named != '\0' ? named : "crag_pass";
    std::vector<double> withBuild, withoutBuild, build, step, race, game;
    bool ended = true;
    for (int round = 0; round < rounds; ++round) {
        const RaceRun run = Race(scene);
        if (run.raceWall <= 0.0) {
            std::fprintf(stderr, "bench race: %s did not load a race\n", scene.c_str());
            return 1;
        }
        ended = ended && run.ended;
        withoutBuild.push_back(run.gameSeconds / run.raceWall);
        withBuild.push_back(run.gameSeconds / (run.raceWall + run.buildWall));
        build.push_back(run.buildWall * 1000.0);
        step.push_back(run.stepMicros);
        race.push_back(run.raceMicros);
        game.push_back(run.gameSeconds);
    }
    const double s = Median(step), r = Median(race);
    std::printf("Headless High race on %s (rook, autopilot), median of %d rounds%s:\n", scene.c_str(), rounds,
                ended ? "" : " (a race did not end)");
    std::printf("  %.0f s of game time a race\n", Median(game));
    std::printf("  %.0fx real time without the scene's build, %.0fx with it (wanted: %.0fx)\n",
                Median(withoutBuild), Median(withBuild), kWanted);
    std::printf("  fixed step %.1f us, of which the race controller %.1f us (%.0f%%)\n", s, r,
                s > 0.0 ? 100.0 * r / s : 0.0);
    std::printf("  traffic spawner's step: no spawner in the scene yet\n");
    std::printf("  scene build %.0f ms; peak resident %.1f MB (wanted: at most 150 MB)\n", Median(build),
                static_cast<double>(engine::FrameTimeLog::PeakResidentKiB()) / 1024.0);
    return 0;
}
