// Road queries on the longest track (Dune Highway, 4.5 km, 22 blocks): the calls the traffic
// spawner, the traffic drivers and the progress trackers make many times per physics step.
// Distances are drawn in advance and spread over the whole road. Each benchmark also reports the
// heap allocations per query, which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "road/Track.h"
#include "scenes/track/TrackBuilder.h"
#include "scenes/track/TrackDefinition.h"
#include "scenes/track/TrackScenes.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacements of the global allocation functions; the compiler cannot see that the
// pair matches once they are inlined into static initialisers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace K = Orrindale::Kestova;

struct LongestTrack {
    LongestTrack() {
        const auto root = kestova::scenes::AssetsRoot();
        auto definition = kestova::scenes::TrackDefinition::Load(root / "tracks" / "dune_highway.json");
        if (definition)
            track =
                kestova::scenes::TrackBuilder::Build(*definition, root, {.visuals = false, .race = false});
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0.0f, track ? track->Length : 1.0f);
        std::uniform_real_distribution<float> across(-6.0f, 6.0f);
        for (int i = 0; i < 1024; ++i) {
            distances.push_back(along(random));
            if (track) {
                K::TrackPosition p;
                track->GetPosition(distances.back(), p, 0, false);
                const engine::Vector3 right =
                    glm::normalize(engine::Vector3(p.direction.z, 0.0f, -p.direction.x));
                points.push_back(p.coords + right * across(random) + engine::Vector3(0.0f, 0.5f, 0.0f));
            }
        }
    }
    engine::Engine engine;
    K::Track* track = nullptr;
    std::vector<float> distances;
    std::vector<engine::Vector3> points;
};

LongestTrack& Road() {
    static LongestTrack road;
    return road;
}

template <class Query>
void Run(benchmark::State& state, Query query) {
    LongestTrack& road = Road();
    if (road.track == nullptr) {
        state.SkipWithError("the longest track could not be built");
        return;
    }
    std::size_t i = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        query(road, i & 1023);
        ++i;
    }
    state.counters["allocs/query"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(i));
}

void BM_GetLanePosition(benchmark::State& state) {
    K::TrackPosition p;
    Run(state, [&p](LongestTrack& road, std::size_t i) {
        road.track->GetLanePosition(road.distances[i], p, static_cast<std::uint8_t>(1 + (i & 1)),
                                    (i & 2) != 0);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_GetLanePosition);

void BM_GetSpawnPoint(benchmark::State& state) {
    K::SpawnPoint s;
    Run(state, [&s](LongestTrack& road, std::size_t i) {
        road.track->GetSpawnPoint(road.distances[i], s, static_cast<std::uint8_t>(1 + (i & 1)), (i & 2) != 0);
        benchmark::DoNotOptimize(s);
    });
}
BENCHMARK(BM_GetSpawnPoint);

void BM_GetRoutePoint(benchmark::State& state) {
    Run(state, [](LongestTrack& road, std::size_t i) {
        benchmark::DoNotOptimize(road.track->GetRoutePoint(road.distances[i]));
    });
}
BENCHMARK(BM_GetRoutePoint);

// The centre-line position at a distance: the spawner's four borders every physics step.
void BM_GetPosition(benchmark::State& state) {
    K::TrackPosition p;
    Run(state, [&p](LongestTrack& road, std::size_t i) {
        road.track->GetPosition(road.distances[i], p, 0, false);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_GetPosition);

void BM_GetOverflowedLanePosition(benchmark::State& state) {
    K::TrackPosition p;
    Run(state, [&p](LongestTrack& road, std::size_t i) {
        road.track->GetOverflowedLanePosition(road.distances[i] * 0.05f, p, 1, (i & 1) != 0);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_GetOverflowedLanePosition);

// The diagnostic search from a world point: every block's box, then the segments of one block.
void BM_GetPositionOfWorldPoint(benchmark::State& state) {
    K::TrackPosition p;
    Run(state, [&p](LongestTrack& road, std::size_t i) {
        road.track->GetPosition(road.points[i], p);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_GetPositionOfWorldPoint);

}  // namespace
