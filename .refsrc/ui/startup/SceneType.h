#pragma once
// What kind of scene is active: the main menu or a track (every other scene counts as a track).
#include <string_view>

namespace Orrindale::Kestova {

enum class SceneType : int { MainMenu = 1, Track = 2 };

// The main menu scene's name, named once; everything that means the main menu reads it.
inline constexpr std::string_view kMainMenuScene = "MainMenu";

// The kind of the named scene, and of the current engine's active scene.
SceneType SceneTypeOf(std::string_view sceneName);
SceneType ActiveSceneType();

}  // namespace Orrindale::Kestova
