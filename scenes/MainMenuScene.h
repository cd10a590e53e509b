#pragma once
// The main menu: the chosen car on a turntable under the menu camera, the header with the three
// balances and the back button, and the windows the window controller moves between:
// MainWindow (START, settings, leaderboards, quit) → ModeWindow → CategoryWindow → TrackWindow →
// CarWindow, and SettingsWindow. Windows, buttons and tiles are named after the fields that hold
// them (ContinueButton, CarrerModeButton, crag_pass/Claim2 ...), which input scripts press.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class MainMenuScene {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace kestova::scenes
