#pragma once
// The main menu, for now a placeholder until the menus exist: the game's title, START (the first
// car on the test track) and QUIT.
namespace engine {
class Scene;
}

namespace kestova::scenes {

class MainMenuScene {
public:
    static void Build(engine::Scene& scene);
    // What START races.
    static constexpr const char* kTrack = "test_track";
};

}  // namespace kestova::scenes
