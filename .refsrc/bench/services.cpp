// The outside services' costs on the main thread, each beside its best alternative in the same run:
// publishing every remote key of the start-up list and applying its texts back through the strict
// readers, against setting the same fields from typed values; one analytics JSON line written by
// the stand-in, against the in-memory recorder's line of the same event.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "car/camera/CameraConfig.h"
#include "car/definition/CarPreset.h"
#include "car/definition/DataCarPreset.h"
#include "core/RemoteConfigDefaults.h"
#include "core/RemoteConfigRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/RecordingAnalytics.h"
#include "race/DriftConfig.h"
#include "race/EarnedCoinsCoeficients.h"
#include "race/Revive.h"
#include "services/LoadRemoteConfig.h"
#include "services/RemoteConfigList.h"

using Orrindale::Kestova::Services::LoadRemoteConfig;
using Orrindale::Kestova::Services::RemoteConfigList;

namespace {

// Returns an empty directory of its own for each process and name. Whatever an earlier call left
// there is deleted first, which matters because the library may call a benchmark function several
// times while it settles on an iteration count.
std::filesystem::path BenchDirectory(const char* name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestova-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The queue is declared before the service that is given it, so it is built first and destroyed
// last. Each benchmark call makes its own fixture, outside the timed loop.
struct RemoteFixture {
    engine::Engine engine;
    platform::MainThreadQueue queue;
    RemoteConfigList* list = nullptr;
    std::unique_ptr<platform::LocalRemoteConfig> service;
    RemoteConfigRegistry registry;  // the same fields, for the typed path

    RemoteFixture() {
        engine::Log::SetQuiet(true);
        // The root must be set before the list is loaded by its asset path.
        engine::Resources::SetRoot(KESTOVA_BENCH_ASSETS_DIR);
        list = engine::Resources::Load<RemoteConfigList>(RemoteConfigList::kAssetPath);
        // The server sends every key back as it was published, so every text is parsed.
        RemoteConfigDefaults defaults;
        // Every config adds its keys to one shared set, which then becomes the server's values
        // below.
        for (const auto& config : list->Configs) config->AddRemoteDefaults(defaults);
        platform::RemoteConfigSettings settings;
        settings.Values = platform::IRemoteConfig::Values(defaults.Get().begin(), defaults.Get().end());
        // No simulated delay, so the single drain at time 0 below is enough and no frames need to
        // be stepped.
        settings.LatencyFrames = 0;
        service = std::make_unique<platform::LocalRemoteConfig>(std::filesystem::path(), queue, settings);
        // The fetch is started first and the queue drained after it, so that work queued by the
        // fetch runs before any timing begins.
        service->FetchAndActivate({});
        queue.DrainAt(0.0);
    }
};

void BM_RemoteConfigPublishAndApplyEveryKey(benchmark::State& state) {
    RemoteFixture f;
    // The configs read their values through this component, so Remote has to be set before the
    // first ApplyRemoteConfig.
    auto& load = engine::GameObject::Create("RemoteConfig").AddComponent<LoadRemoteConfig>();
    load.Remote = f.service.get();
    std::size_t keys = 0;
    for (auto _ : state) {
        // Built anew in each pass, so that publishing starts from an empty set and its full cost
        // is measured together with applying.
        RemoteConfigDefaults defaults;
        for (const auto& config : f.list->Configs) config->AddRemoteDefaults(defaults);
        for (const auto& config : f.list->Configs) config->ApplyRemoteConfig(load);
        keys = defaults.Get().size();
        benchmark::DoNotOptimize(defaults);
    }
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_RemoteConfigPublishAndApplyEveryKey)->Unit(benchmark::kMicrosecond);

// The alternative: the owners' registries set from typed values, no text either way.
void BM_RemoteConfigTypedSetEveryKey(benchmark::State& state) {
    // The same fixture as the text path, so both benchmarks work on the same list of configs.
    RemoteFixture f;
    std::size_t keys = 0;
    for (auto _ : state) {
        // Registration is repeated in each pass and so counts in the time, as publishing does in
        // the text path.
        RemoteConfigRegistry registry;
        for (const auto& config : f.list->Configs) {
            // RegisterRemoteKeys is called on the concrete type, so each config is matched by
            // cast. One that matches none of the five adds no keys; a new config type needs a
            // branch here, or the two keys counters will no longer describe the same work.
            if (auto* camera = dynamic_cast<Orrindale::Kestova::Data::CameraConfig*>(config.get()))
                camera->RegisterRemoteKeys(registry);
            else if (auto* drift = dynamic_cast<DriftConfig*>(config.get()))
                drift->RegisterRemoteKeys(registry);
            else if (auto* coins = dynamic_cast<EarnedCoinsCoeficients*>(config.get()))
                coins->RegisterRemoteKeys(registry);
            else if (auto* revive = dynamic_cast<Revive*>(config.get()))
                revive->RegisterRemoteKeys(registry);
            else if (auto* car = dynamic_cast<CarPreset*>(config.get()))
                car->RegisterRemoteKeys(registry);
        }
        // Each field is set to its own registered default, already typed, so no text is formatted
        // or parsed.
        for (const RemoteConfigRegistry::Entry& e : registry.Entries()) registry.Apply(e.Key, e.Default);
        keys = registry.Entries().size();
    }
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_RemoteConfigTypedSetEveryKey)->Unit(benchmark::kMicrosecond);

// Shared by both analytics benchmarks, so they log the same event and differ only in how the line
// is made and written.
const platform::AnalyticsParameters kLevelEnd = {{"Id", "3"},
                                                 {"Name", "Dune Highway"},
                                                 {"BestScore", "12000"},
                                                 {"TotalScore", "54000"},
                                                 {"CloseOvertakes", "7"},
                                                 {"RaceProgressPercents", "100"},
                                                 {"Coins", "420"},
                                                 {"Bonus", "0"},
                                                 {"Difficulty", "Easy"},
                                                 {"Mode", "Carrer"}};

void BM_AnalyticsLineLocalAnalytics(benchmark::State& state) {
    engine::Engine engine;
    engine::Log::SetQuiet(true);
    // Declared before the analytics object that is given it, so it outlives that object.
    platform::MainThreadQueue queue;
    const std::filesystem::path dir = BenchDirectory("analytics");
    platform::LocalAnalytics analytics(dir, queue);
    for (auto _ : state) {
        analytics.LogEvent("LevelEndStats", kLevelEnd);
        // Keeps memory bounded over a long run: the entries are dropped once there are 4097 of
        // them. The clearing is timed, but its cost is spread over thousands of events.
        if (analytics.Entries().size() > 4096) analytics.Clear();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsLineLocalAnalytics)->Unit(benchmark::kMicrosecond);

// The alternative: the recorder the stand-in replaced, writing its shorter line to the same kind of file.
void BM_AnalyticsLineRecordingAnalytics(benchmark::State& state) {
    engine::Engine engine;
    engine::Log::SetQuiet(true);
    // A different name from the other analytics benchmark, so neither run deletes or adds to the
    // other's files.
    const std::filesystem::path dir = BenchDirectory("recording");
    platform::RecordingAnalytics analytics(dir);
    for (auto _ : state) {
        analytics.LogEvent("LevelEndStats", kLevelEnd);
        // The same limit as in the benchmark above, so clearing comes equally often in both and
        // does not tilt the comparison.
        if (analytics.Events().size() > 4096) analytics.Clear();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsLineRecordingAnalytics)->Unit(benchmark::kMicrosecond);

}  // namespace
