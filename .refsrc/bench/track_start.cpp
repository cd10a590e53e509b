// How long the game takes from its start to the first frame of a track, headless:
//   * the whole executable (`kestova --headless --scene TRACK --frames 1`), process start and
//     exit included, against the 0.3 s the game allows itself;
//   * in this process, the same start split into its parts: the engine and its systems, the
//     track scene's build (road, terrain, scenery, colliders, cars) and the first frame.
// Every track in turn, round after round, medians of the rounds. The scene's content hash (every
// mesh's vertices and colours, every static collider's shape and place) is printed beside it, so that a
// faster build can show it built the same scene.
// Arguments: the number of rounds (default 7). KESTOVA_BENCH_TRACK limits it to one track.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "car/input/GameOptions.h"
#include "car/sound/GameMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetSeconds = 0.3;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::vector<std::string> Tracks() {
    if (const char* named = std::getenv("KESTOVA_BENCH_TRACK"); named != nullptr && *named != '\0')
        return {named};
    std::vector<std::string> tracks;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KESTOVA_BENCH_ASSETS_DIR) + "/tracks"))
        if (entry.path().extension() == ".json") tracks.push_back(entry.path().stem().string());
    std::sort(tracks.begin(), tracks.end());
    return tracks;
}

// FNV-1a over raw bytes.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void AddAll(const std::vector<T>& v) {
        if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
    }
};

std::uint64_t SceneHash(engine::Engine& e) {
    Hash h;
    for (engine::MeshFilter* filter : e.FindObjectsOfType<engine::MeshFilter>()) {
        const engine::Mesh* mesh = filter->sharedMesh().get();
        if (mesh == nullptr) continue;
        h.AddAll(mesh->vertices());
        h.AddAll(mesh->colors());
    }
    engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
    for (engine::Collider* c : e.FindObjectsOfType<engine::Collider>()) {
        if (physics == nullptr || !c->colliderId() || c->attachedRigidbody() != nullptr) continue;
        const engine::ColliderShape& s = physics->world().GetColliderShape(c->colliderId());
        h.Add(&s.type, sizeof(s.type));
        h.Add(&s.size, sizeof(s.size));
        h.Add(&s.center, sizeof(s.center));
        if (s.mesh) {
            h.AddAll(s.mesh->vertices);
            h.AddAll(s.mesh->indices);
        }
        const engine::Bounds b = physics->world().GetColliderBounds(c->colliderId());
        const engine::Vector3 lo = b.Min(), hi = b.Max();
        h.Add(&lo, sizeof(lo));
        h.Add(&hi, sizeof(hi));
    }
    return h.value;
}

struct InProcess {
    double setup = 0.0, build = 0.0, frame = 0.0;
    std::uint64_t hash = 0;
};

// The executable's own start-up, in this process.
InProcess StartHere(const std::string& track) {
    InProcess r;
    const Clock::time_point t0 = Clock::now();
    engine::Engine e(engine::EngineConfig{.headless = true});
    e.AddSystem<engine::RenderSystem>();
    e.AddSystem<engine::AudioSystem>(false);
    GameMixer::Install();
    GameOptions::Install(e);
    kestova::scenes::RegisterAll(e);
    const Clock::time_point t1 = Clock::now();
    e.LoadScene(track);
    const Clock::time_point t2 = Clock::now();
    e.Step();
    const Clock::time_point t3 = Clock::now();
    r.setup = Seconds(t0, t1);
    r.build = Seconds(t1, t2);
    r.frame = Seconds(t2, t3);
    r.hash = SceneHash(e);
    return r;
}

// The whole executable, from spawn to exit; negative when it failed.
double StartApp(const std::string& track, const std::string& dataDir) {
    const std::string app = KESTOVA_BENCH_APP;
    std::vector<std::string> args = {app,        "--headless", "--scene",    track,
                                     "--frames", "1",          "--data-dir", dataDir};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double s = Seconds(t0, Clock::now());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
    const std::vector<std::string> tracks = Tracks();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("kestova-track-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);

    std::vector<std::vector<double>> app(tracks.size()), setup(tracks.size()), build(tracks.size()),
        frame(tracks.size());
    std::vector<std::uint64_t> hash(tracks.size(), 0);
    bool stable = true;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            app[t].push_back(StartApp(tracks[t], dataDir.string()));
            const InProcess r = StartHere(tracks[t]);
            setup[t].push_back(r.setup);
            build[t].push_back(r.build);
            frame[t].push_back(r.frame);
            if (round > 0 && r.hash != hash[t]) stable = false;
            hash[t] = r.hash;
        }
    }
    std::filesystem::remove_all(dataDir);

    std::printf("start to first frame, headless, median of %d rounds (budget %.2f s)\n", rounds,
                kBudgetSeconds);
    std::printf("%-16s %10s %8s | %9s %9s %9s | %s\n", "track", "whole app", "budget", "engine", "build",
                "1st frame", "scene hash");
    bool failed = false;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const double whole = Median(app[t]);
        failed = failed || whole < 0.0;
        std::printf("%-16s %8.3f s %7.2fx | %7.3f s %7.3f s %7.3f s | %016llx\n", tracks[t].c_str(), whole,
                    whole / kBudgetSeconds, Median(setup[t]), Median(build[t]), Median(frame[t]),
                    static_cast<unsigned long long>(hash[t]));
    }
    if (!stable) std::printf("the scene hash changed between rounds: the build is not repeatable\n");
    if (failed) std::printf("the executable failed to start a track\n");
    return failed || !stable ? 1 : 0;
}
