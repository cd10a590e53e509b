// Road queries on the longest track (Dune Highway, 4.5 km, 22 blocks): the calls the traffic
// spawner, the traffic drivers and the progress trackers make many times per physics step.
// Distances are drawn in advance and spread over the whole road. Each benchmark also reports the
// heap allocations per query (by new in all its forms, malloc and its kin), which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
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

// Counting replacements of the C allocation functions (glibc's own ones do the work), and of every
// form of operator new on top of them, so that an allocation counts once whichever way it is made:
// new, aligned new, malloc, calloc, realloc or an aligned malloc. Under a sanitizer, which brings
// its own allocator, only operator new is counted.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's names for its allocator
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

void* CountedMalloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::malloc(size);
#else
    return __libc_malloc(size);
#endif
}

void* CountedAligned(std::size_t alignment, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#else
    return __libc_memalign(alignment, size);
#endif
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* malloc(std::size_t size) {
    return CountedMalloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return CountedAligned(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    return CountedAligned(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = CountedAligned(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

// The compiler cannot see that the pairs match once they are inlined into static initialisers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = CountedMalloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedMalloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedMalloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAligned(static_cast<std::size_t>(alignment), size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

namespace K = Orrindale::Kestova;

struct LongestTrack {
    LongestTrack() {
        const auto& root = kestova::scenes::AssetsRoot();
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
