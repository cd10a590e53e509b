#pragma once
// A development scene for the analytics service: the sample component checks the service itself,
// a status line says what it answered, and two buttons (usable once it is ready) send the screen
// views "Intro" and "MainMenu" straight to it.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class AnalyticsSampleScene {
public:
    static constexpr const char* kSceneName = "AnalyticsSample";
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
