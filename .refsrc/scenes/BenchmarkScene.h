#pragma once
// What the first start's benchmark measures, loaded beside the start-up scene: a stretch of road
// with the cars driving along it, roadside scenery, particles, the sun's shadows and fog: what a
// race asks of the machine, at whatever quality level the benchmark is trying.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class BenchmarkScene {
public:
    static constexpr const char* kSceneName = "Benchmark";
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
