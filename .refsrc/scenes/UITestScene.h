#pragma once
// A development scene of widgets for the UI's script and screenshot tests: a panel with a title,
// a click counter, buttons (one to count clicks, a disabled one, one under a cover, two siblings
// sharing a name, one that shows up after a second), a toggle, a slider, a drop-down, a scroll view of items
// laid out in a column and a radial gauge, over the test ground.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class UITestScene {
public:
    static constexpr const char* kSceneName = "UITest";
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
