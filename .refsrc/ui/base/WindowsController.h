#pragma once
// One per scene: the history of opened windows, the back key, the back button and the screen the
// profile asks for when the scene starts (InitialMainMenuScreen: 0 the main window, 1 the
// categories, 2 the tracks, 3 the modes, 4 the events; the windows before them go into the history
// unopened, so the back key walks through them). With no window current, or the main window
// current, the back key does nothing; in the frame a window opened it is ignored.
#include <vector>

#include "core/framework/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/base/Window.h"

namespace Orrindale::Kestova {

class WindowsController : public ::Singleton<WindowsController> {
    ENGINE_COMPONENT(WindowsController)
public:
    engine::Ref<Window> MainWindow;
    engine::Ref<Window> ModeWindow;
    engine::Ref<Window> EventWindow;
    engine::Ref<Window> CategoryWindow;
    engine::Ref<Window> TrackWindow;
    engine::Ref<engine::GameObject> BackButton;
    int MinWindowsHistory = 0;

    engine::Ref<Window> PendingWindow;
    std::vector<engine::Ref<Window>> WindowsHistory;
    engine::Ref<Window> CurrentWindow;
    bool JustOpened = false;

    bool HasWindowsHistory() const { return static_cast<int>(WindowsHistory.size()) > MinWindowsHistory; }

    // Closes the current window and opens `window` on top of the history; nothing when it is
    // already current (or null).
    void OpenWindow(Window* window);
    // Opened at the end of the next frame's processing.
    void SetPendingWindow(Window* window);
    // The back key: the current window, if it agrees, closes and the one below opens (the main
    // window below the last).
    void OnBack();
    // Closes the current window and goes back through the history to `window` (the main window
    // when it is not there), dropping everything above it.
    void OnBackUntil(Window* window);

    void Start() override;
    void Update() override;

protected:
    void AwakeSingleton() override;

private:
    void OpenInitialScreen();
    void OpenDirectly(Window* window);
};

}  // namespace Orrindale::Kestova
