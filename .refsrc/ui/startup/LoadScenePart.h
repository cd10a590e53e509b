#pragma once
// Start-up step: loads the scene after the active one in the build list in the background, with
// its activation held back, reporting the load's progress every frame on OnSceneProgress. Once
// the load waits for activation (0.9) it hands the load over on OnSceneReady, reports 1 and
// finishes. With no scene after the start-up scene the game cannot go on: an error and a quit
// with exit code 1.
#include <memory>
#include <string>

#include "core/IntroPart.h"
#include "core/events/FloatGameEvent.h"
#include "core/events/SceneOperationEvent.h"
#include "engine/core/AsyncOperation.h"

namespace Orrindale::Kestova {

class LoadScenePart : public IntroPart {
    ENGINE_COMPONENT(LoadScenePart)
public:
    static constexpr const char* kNoSceneError = "There's no scene to load after intro.";
    static constexpr int kQuitExitCode = 1;

    engine::Routine Execute() override;
    void CheckDependencies() override;

    Events::FloatGameEvent* OnSceneProgress = nullptr;
    Events::SceneOperationEvent* OnSceneReady = nullptr;
    std::shared_ptr<engine::AsyncOperation> Load;
    std::string QuitError;  // the error the step quit the game with, if it did
};

}  // namespace Orrindale::Kestova
