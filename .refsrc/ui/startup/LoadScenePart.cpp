/*
 * Prepares the next scene without showing it; whoever receives the load on OnSceneReady decides
 * when it activates.
 */
#include "ui/startup/LoadScenePart.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Orrindale::Kestova {

namespace {

// The engine's point of a background load that is complete and waits for its activation.
constexpr float kReadyProgress = 0.9f;

// Matches by scene name and gives -1 for no scene or one outside the build list.
int BuildIndexOf(const engine::Engine& engine, const engine::Scene* scene) {
    if (scene == nullptr) return -1;
    for (int i = 0; i < engine.sceneCountInBuildSettings(); ++i)
        if (engine.SceneNameByBuildIndex(i) == scene->name()) return i;
    return -1;
}

}  // namespace

void LoadScenePart::CheckDependencies() {
    IsAssigned(OnSceneProgress, "OnSceneProgress");
    IsAssigned(OnSceneReady, "OnSceneReady");
}

engine::Routine LoadScenePart::Execute() {
    engine::Engine& engine = engine::Engine::Current();
    const int next = BuildIndexOf(engine, engine.activeScene()) + 1;
    // An unknown active scene gives -1 + 1 = 0 and is refused here. With 3 scenes, index 0 leads
    // to 1, while index 2 leads to 3, past the end.
    if (next <= 0 || next >= engine.sceneCountInBuildSettings()) {
        QuitError = kNoSceneError;
        engine::Log::Error(kNoSceneError);
        engine.RequestQuit(kQuitExitCode);
        co_return;
    }
    Load = engine.LoadSceneAsync(engine.SceneNameByBuildIndex(next));
    Load->SetAllowSceneActivation(false);
    while (Load->progress() < kReadyProgress) {
        if (OnSceneProgress != nullptr) OnSceneProgress->Dispatch(Load->progress());
        co_await engine::NextFrame();
    }
    // The load goes out before the final 1, so a listener that acts on full progress already holds
    // it.
    if (OnSceneReady != nullptr) OnSceneReady->Dispatch(Load);
    if (OnSceneProgress != nullptr) OnSceneProgress->Dispatch(1.0f);
}

}  // namespace Orrindale::Kestova
