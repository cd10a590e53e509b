// The frame statistics' cost per frame (every frame of the game pays it): the game's way, which
// puts only the slowest ten of the 1024 samples in order, against sorting the whole buffer each
// frame, side by side on the same frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "ui/base/Framerate.h"

namespace {

std::vector<float> FrameTimes() {
    std::vector<float> times(4096);
    unsigned x = 12345;
    for (float& t : times) {
        x = x * 1664525u + 1013904223u;
        t = 0.012f + static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * 0.010f;
    }
    return times;
}

void BM_FramerateSample(benchmark::State& state) {
    engine::Engine engine;
    auto& fps = *Orrindale::Kestova::Framerate::GetInstance();
    const std::vector<float> times = FrameTimes();
    std::size_t i = 0;
    for (auto _ : state) {
        fps.Sample(times[i++ % times.size()]);
        benchmark::DoNotOptimize(fps.LowOnePercent);
    }
}
BENCHMARK(BM_FramerateSample);

// The alternative: the same statistics with the whole buffer sorted every frame.
void BM_FramerateSampleFullSort(benchmark::State& state) {
    std::array<float, 1024> samples{}, sorted{};
    int count = 0, index = 0;
    const std::vector<float> times = FrameTimes();
    std::size_t i = 0;
    for (auto _ : state) {
        samples[static_cast<std::size_t>(index)] = times[i++ % times.size()];
        index = (index + 1) % 1024;
        count = std::min(count + 1, 1024);
        double sum = 0.0;
        for (int k = 0; k < count; ++k) sum += samples[static_cast<std::size_t>(k)];
        sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        double slow = 0.0;
        const int n = std::min(count, 10);
        for (int k = 0; k < n; ++k) slow += sorted[static_cast<std::size_t>(1023 - k)];
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(slow);
    }
}
BENCHMARK(BM_FramerateSampleFullSort);

}  // namespace
