#pragma once
// A development scene of the interface base, for screenshots and script tests: a main menu window
// (title, coins, Continue, Settings, Shop) under a window controller, a settings window behind
// Settings, the score colours as the HUD shows them, and a popup open over all of it, over the
// test ground. OK closes the popup; Settings opens its window and the back key returns.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class UIWindowsScene {
public:
    static constexpr const char* kSceneName = "UIWindows";
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
