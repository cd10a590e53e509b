/*
 * Forwards scene loading and queries to whichever engine is current at each call, and keeps no
 * state of its own.
 */
#pragma once
// Static face of the current engine's scene loading, for game code.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        Engine::Current().LoadScene(name, mode);
    }
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single) {
        Engine::Current().LoadScene(buildIndex, mode);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single) {
        return Engine::Current().LoadSceneAsync(name, mode);
    }
    static Scene* GetActiveScene() { return Engine::Current().activeScene(); }
    // Returns a copy, so the text outlives the scene; it is empty when no scene is active.
    static std::string activeSceneName() {
        Scene* s = GetActiveScene();
        return s ? s->name() : std::string();
    }
    // Gives -1 when no scene is active.
    static int activeSceneBuildIndex() {
        Scene* s = GetActiveScene();
        return s ? s->buildIndex() : -1;
    }
};

}  // namespace engine
