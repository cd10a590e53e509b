/*
 * Keeps the opened windows of a scene as a stack, with CurrentWindow as the one on show.
 * AwakeSingleton hides the windows, and Start then opens the first one. OpenWindow pushes, OnBack
 * pops one and OnBackUntil pops down to a given window; an emptied history leads to the main
 * window, which OpenDirectly shows without pushing it. Update takes the back key first and a
 * pending window last.
 */
#include "ui/base/WindowsController.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "saves/PlayerProfile.h"

namespace Orrindale::Kestova {

void WindowsController::AwakeSingleton() {
    // Every window of the scene starts hidden; the first frame opens the one asked for.
    engine::Scene* scene = gameObject().scene();
    for (Window* window : engine::Engine::Current().FindObjectsOfType<Window>())
        if (window->gameObject().scene() == scene) window->gameObject().SetActive(false);
}

void WindowsController::Start() {
    OpenInitialScreen();
}

void WindowsController::OpenInitialScreen() {
    const auto& profile = Saves::PlayerProfile::CurrentProfile();
    if (!profile) {
        OpenDirectly(MainWindow);
        return;
    }
    const int screen = profile->InitialMainMenuScreen;
    // The request is used up here, so the next start opens the main window unless a screen is set
    // again.
    profile->InitialMainMenuScreen = 0;
    std::vector<Window*> below;
    Window* target = nullptr;
    switch (screen) {
        case 1:
            below = {ModeWindow};
            target = CategoryWindow;
            break;
        case 2:
            // OpenWindow adds the track window on top of these two, so going back from it leads to
            // the categories, then the modes, then the main window.
            below = {ModeWindow, CategoryWindow};
            target = TrackWindow;
            break;
        case 3:
            target = ModeWindow;
            break;
        case 4:
            below = {ModeWindow};
            target = EventWindow;
            break;
        default:  // 0, and a value no screen has: the main window
            OpenDirectly(MainWindow);
            return;
    }
    if (target == nullptr) return;
    for (Window* window : below)
        if (window != nullptr) WindowsHistory.emplace_back(window);
    OpenWindow(target);
}

void WindowsController::OpenDirectly(Window* window) {
    if (window == nullptr) return;
    CurrentWindow = window;
    window->Open();
}

void WindowsController::OpenWindow(Window* window) {
    if (window == nullptr || CurrentWindow.get() == window) return;
    if (Window* current = CurrentWindow.get()) {
        current->Close();
        CurrentWindow = nullptr;
    }
    WindowsHistory.emplace_back(window);
    CurrentWindow = window;
    window->Open();
    // Keeps the press that opened this window from closing it in the same frame; Update clears it.
    JustOpened = true;
}

void WindowsController::SetPendingWindow(Window* window) {
    PendingWindow = window;
}

void WindowsController::OnBack() {
    // BeforeClose is asked before anything changes, so a refusal leaves both the window and the
    // history as they were.
    Window* current = CurrentWindow.get();
    // A second back while the last window hides (no window current) has nothing to close.
    if (current == nullptr || !current->BeforeClose()) return;
    if (!WindowsHistory.empty()) WindowsHistory.pop_back();
    current->Close();
    // The closed window's entry is already gone, so the last entry is the window beneath it.
    CurrentWindow = WindowsHistory.empty() ? MainWindow : WindowsHistory.back();
    if (Window* next = CurrentWindow.get()) next->Open();
}

void WindowsController::OnBackUntil(Window* window) {
    if (Window* current = CurrentWindow.get()) current->Close();
    CurrentWindow = nullptr;
    while (!WindowsHistory.empty()) {
        // The match stays in the history, as a window opened by OpenWindow does. If the window is
        // null or not found, the loop empties the history and the main window opens.
        if (WindowsHistory.back().get() == window && window != nullptr) {
            CurrentWindow = window;
            break;
        }
        WindowsHistory.pop_back();
    }
    if (!CurrentWindow) CurrentWindow = MainWindow;
    if (Window* next = CurrentWindow.get()) next->Open();
}

void WindowsController::Update() {
    Window* current = CurrentWindow.get();
    if (current != nullptr && current != MainWindow.get() && engine::Input::backPressed() && !JustOpened)
        OnBack();
    if (engine::GameObject* back = BackButton.get()) back->SetActive(HasWindowsHistory());
    // Cleared before the pending window opens, so the flag set by OpenWindow lasts into the next
    // Update and a back press there is ignored.
    JustOpened = false;
    if (Window* pending = PendingWindow.get()) {
        // Emptied before the call, so a window requested while this one opens is kept for the next
        // frame.
        PendingWindow = nullptr;
        OpenWindow(pending);
    }
}

}  // namespace Orrindale::Kestova
