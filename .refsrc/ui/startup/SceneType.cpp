/*
 * Decides the kind of a scene by its name alone; with no engine or no active scene the name is
 * empty and counts as a track.
 */
#include "ui/startup/SceneType.h"

#include "engine/core/Engine.h"

namespace Orrindale::Kestova {

SceneType SceneTypeOf(std::string_view sceneName) {
    return sceneName == kMainMenuScene ? SceneType::MainMenu : SceneType::Track;
}

SceneType ActiveSceneType() {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    const engine::Scene* scene = engine ? engine->activeScene() : nullptr;
    return SceneTypeOf(scene ? std::string_view(scene->name()) : std::string_view());
}

}  // namespace Orrindale::Kestova
