// Road curve queries: the reads blocks and lanes make many times per physics step, on a curve
// the size of a long block (40 anchors at smoothness 8: 312 segments). Also the authoring-time
// import and the asset load, for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "road/data/BezierCurve.h"
#include "road/spline/BezierCurve.h"

namespace {

using Orrindale::Kestova::Data::BezierCurve;

// A winding, climbing road in the export's frame: three lines per anchor.
std::string WindingExport(int anchors) {
    std::string text;
    for (int i = 0; i < anchors; ++i) {
        const double z = 20.0 * i;
        const double x = 15.0 * std::sin(i * 0.4);
        const double y = 0.05 * z;
        const double dx = 6.0 * std::cos(i * 0.4);
        for (double t : {0.0, -1.0, 1.0}) {
            text += fmt::format("{},{},{}\n", -(x + t * dx), -(z + t * 6.0), y + t * 0.3);
        }
    }
    return text;
}

const BezierCurve& Curve() {
    static const BezierCurve curve = [] {
        BezierCurve c;
        c.LoadFromAsset(WindingExport(40), 8);
        return c;
    }();
    return curve;
}

std::vector<int> Indices(int count) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, count - 1);
    std::vector<int> indices(1024);
    for (int& i : indices) i = pick(random);
    return indices;
}

void BM_GetSegment(benchmark::State& state) {
    const BezierCurve& curve = Curve();
    const std::vector<int> indices = Indices(curve.Count());
    std::size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(curve.GetSegment(indices[n++ & 1023]));
}
BENCHMARK(BM_GetSegment);

void BM_GetPoint(benchmark::State& state) {
    const BezierCurve& curve = Curve();
    const std::vector<int> indices = Indices(static_cast<int>(curve.Points().size()));
    std::size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(curve.GetPoint(indices[n++ & 1023]));
}
BENCHMARK(BM_GetPoint);

// Through the scene component, as blocks and lanes read their curves.
void BM_SplineGetSegmentPoint(benchmark::State& state) {
    engine::Engine engine;
    auto& spline = engine::GameObject::Create("lane").AddComponent<Orrindale::Kestova::Spline::BezierCurve>();
    spline.curve = std::make_shared<const BezierCurve>(Curve());
    const std::vector<int> indices = Indices(spline.Count());
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.GetSegmentPoint(indices[n & 1023], (n & 1) == 0));
        ++n;
    }
}
BENCHMARK(BM_SplineGetSegmentPoint);

// The inner loop of a distance lookup: walk the segments a 10 m chunk lists, summing lengths,
// then interpolate inside the one that holds the distance.
void BM_PointAtDistanceInChunk(benchmark::State& state) {
    const BezierCurve& curve = Curve();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> pick(0.0f, curve.Length());
    std::vector<float> distances(1024);
    for (float& d : distances) d = pick(random);
    // Start of each 10 m chunk, found once as the distance tables would.
    std::vector<int> firstSegment;
    std::vector<float> firstStart;
    float running = 0.0f;
    for (int i = 0; i < curve.Count(); ++i) {
        const float length = curve.GetSegment(i)->length;
        while (static_cast<float>(firstSegment.size()) * 10.0f < running + length) {
            firstSegment.push_back(i);
            firstStart.push_back(running);
        }
        running += length;
    }
    std::size_t n = 0;
    for (auto _ : state) {
        const float d = distances[n++ & 1023];
        const std::size_t chunk = std::min(static_cast<std::size_t>(d / 10.0f), firstSegment.size() - 1);
        int s = firstSegment[chunk];
        float start = firstStart[chunk];
        const Orrindale::Kestova::Data::Segment* segment = curve.GetSegment(s);
        while (start + segment->length < d && s + 1 < curve.Count()) {
            start += segment->length;
            segment = curve.GetSegment(++s);
        }
        const float progress = (d - start) / segment->length;
        benchmark::DoNotOptimize(curve.GetPoint(segment->startPointIndex) + segment->direction * progress);
    }
}
BENCHMARK(BM_PointAtDistanceInChunk);

void BM_ImportText(benchmark::State& state) {
    const std::string text = WindingExport(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BezierCurve curve;
        benchmark::DoNotOptimize(curve.LoadFromAsset(text, 8));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportText)->Arg(40);

void BM_LoadAssetJson(benchmark::State& state) {
    const std::string text = Curve().ToJsonText();
    for (auto _ : state) {
        const auto curve = BezierCurve::FromJson(nlohmann::json::parse(text), "bench");
        benchmark::DoNotOptimize(curve);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadAssetJson);

}  // namespace
