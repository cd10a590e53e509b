#pragma once
// A window that animates in and out: Open activates it and, after a first-show delay the very
// first time, fires its animator's "Show" trigger and plays ShowClip; Close plays HideClip, fires
// "Hide" and deactivates the object DellayToDesableGO seconds later. Both run in real time, so a
// window opens and closes while the game stands paused (time scale 0). One routine at a time: a
// Close during the first-show wait cancels the show (the window still hides on time).
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/base/Window.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

namespace Orrindale::Kestova {

class WindowWithShowHideAnimators : public Window {
    ENGINE_COMPONENT(WindowWithShowHideAnimators)
public:
    float DellayFirstShow = 0.3f;
    float DellayToDesableGO = 0.3f;
    std::shared_ptr<engine::AudioClip> ShowClip;
    std::shared_ptr<engine::AudioClip> HideClip;

    bool IsInitialized() const { return isInitialized_; }
    // Whether a show or hide is under way.
    bool IsAnimating() const { return routine_.running(); }

    void Open() override;
    void Close() override;

protected:
    // The window's animation state machine, looked up once (null when it has none).
    engine::Animator* Animator();

private:
    engine::Routine Show();
    engine::Routine Hide();
    void StopRunning();

    bool isInitialized_ = false;
    bool animatorLooked_ = false;
    engine::Ref<engine::Animator> animator_;
    engine::RoutineHandle routine_;
};

}  // namespace Orrindale::Kestova
