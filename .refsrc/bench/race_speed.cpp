// How fast a headless race runs: the player's car alone, on the autopilot, from the first frame to
// the finish line, on every track (the scene's build is not counted). The figure is game time
// over wall time, against the 500 times real time a race should run at. Every track in turn,
// round after round; medians of the rounds. Arguments: the number of rounds (default 3).
// KESTOVA_BENCH_TRACK limits it to one track. Pin it to one core (taskset -c N).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "scenes/DemoRaceReport.h"
#include "scenes/DirectStart.h"
#include "scenes/SceneRegistry.h"
#include "scenes/track/TrackScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWanted = 500.0;         // times real time
constexpr double kGiveUpSeconds = 900.0;  // of game time without a finish

struct RaceRun {
    bool finished = false;
    double gameSeconds = 0.0, wallSeconds = 0.0;
};

RaceRun Race(const std::string& track) {
    RaceRun run;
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
    if (!kestova::scenes::LoadTrack(kestova::scenes::AssetsRoot(), track)) return run;
    e.LoadScene(track);
    UserControl* player = e.FindObjectOfType<UserControl>();
    if (player == nullptr) return run;
    auto& report = player->gameObject().AddComponent<kestova::scenes::DemoRaceReport>();
    const double startGame = e.clock.time;
    const Clock::time_point start = Clock::now();
    while (!report.Finished() && e.clock.time - startGame < kGiveUpSeconds) e.Step();
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.gameSeconds = e.clock.time - startGame;
    run.finished = report.Finished();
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
    std::vector<std::string> tracks = kestova::scenes::TrackIds(kestova::scenes::AssetsRoot());
    if (const char* named = std::getenv("KESTOVA_BENCH_TRACK"); named != nullptr && *named != '\0')
        tracks = {named};
    std::vector<std::vector<double>> speed(tracks.size()), game(tracks.size()), wall(tracks.size());
    std::vector<bool> finished(tracks.size(), true);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            const RaceRun r = Race(tracks[t]);
            finished[t] = finished[t] && r.finished;
            game[t].push_back(r.gameSeconds);
            wall[t].push_back(r.wallSeconds);
            speed[t].push_back(r.wallSeconds > 0.0 ? r.gameSeconds / r.wallSeconds : 0.0);
        }
    std::printf(
        "headless one-car autopilot race, first frame to finish, median of %d rounds (wanted %.0fx)\n",
        rounds, kWanted);
    std::printf("%-16s %10s %10s %12s %8s\n", "track", "race", "wall", "real time", "wanted");
    bool all = true;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        all = all && finished[t];
        std::printf("%-16s %8.1f s %8.3f s %10.0fx %7.2fx%s\n", tracks[t].c_str(), Median(game[t]),
                    Median(wall[t]), Median(speed[t]), Median(speed[t]) / kWanted,
                    finished[t] ? "" : "  (no finish)");
    }
    return all ? 0 : 1;
}
