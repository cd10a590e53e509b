#pragma once
// The loading screen every scene change after start-up goes through: one object for the game,
// made from the resources settings' template ("LoadingScreenUI") on first use and kept across
// scene loads. LoadScene starts the scene loading in the background with activation held back,
// shows the screen (opacity 1, bar 0), asks the pre-load wait each frame until it answers false,
// fills the bar with the load's progress (0 to 100), lets the scene activate at 0.9, then fades
// out over HideObjectsTime seconds of real time and hides.
//
// BeforeLoadScene is a one-shot hook that receives the continuation of the next load (an advert
// shown first, say) and decides when to run it; the load that takes it clears it. A load asked
// for while the screen is shown is refused ("Loading in process!"), and the refusal clears the
// hook too, since it belonged to that request.
#include <functional>
#include <memory>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class CanvasGroup;
class GameObject;
class Slider;
}  // namespace engine

namespace Orrindale::Kestova {

class LoadingScreenUI : public BaseBehaviour {
    ENGINE_COMPONENT(LoadingScreenUI)
public:
    using Continuation = std::function<void()>;
    using Hook = std::function<void(Continuation)>;

    engine::Ref<engine::CanvasGroup> Fading;
    engine::Ref<engine::Slider> ProgressSlider;  // 0 to 100
    float HideObjectsTime = 0.5f;

    static LoadingScreenUI* Instance();
    static Hook& BeforeLoadScene();
    static void LoadScene(const std::string& sceneName);

    // Shown: from a load's start until its fade ends.
    bool IsShown() const;

    void CheckDependencies() override;
    void Awake() override;

    // Builds the game's loading screen look on `root` (hidden): the full-screen fade group, the
    // progress bar, a tip. What the template registered under the resources settings' name does.
    static LoadingScreenUI& Build(engine::GameObject& root);

protected:
    // Asked once a frame before the load shows progress, until it answers false.
    virtual bool PreLoadWait() { return false; }

private:
    static LoadingScreenUI& Create();
    void Begin(const std::string& sceneName);
    engine::Routine Run(std::shared_ptr<engine::AsyncOperation> load);

    engine::RoutineHandle routine_;
};

}  // namespace Orrindale::Kestova
