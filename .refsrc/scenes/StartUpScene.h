#pragma once
// The first scene of the build: the game's mark over a progress bar, and the start-up steps in
// their order: the profile, then on a full start the benchmark (beside it, in the "Benchmark"
// scene) and the load of the main menu. A scene opened directly (--scene, --race, --demo) runs
// the same steps but the benchmark and the scene load; the executable loads its scene itself once
// they are done. The save system lives across scenes, so the executable hands it to the steps
// once the scene is built (Intro::Saves, LoadProfilePart::Saves).
#include <cstdint>

namespace engine {
class Engine;
class Scene;
}  // namespace engine
namespace platform {
class IAnalytics;
}

namespace kestova::scenes {

// What this run's start-up does; the executable sets it on its engine before the scene loads.
struct StartUpSettings {
    bool fullStart = true;    // the benchmark and the main menu's load are among the steps
    bool loadProfile = true;  // the key-value conversion and the profile step (not for a race in memory)
    std::uint8_t tires = 5;   // a new or converted profile's tires (until the tire settings exist)
    platform::IAnalytics* analytics = nullptr;  // the steps' analytics; the process's when null

    static StartUpSettings& Current();
};

class StartUpScene {
public:
    static constexpr const char* kSceneName = "StartUp";
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
