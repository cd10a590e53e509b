/*
 * Connects three buttons to three windows: while the menu is enabled, a click runs the matching
 * handler, which hands its window to the shared window controller. Buttons left unassigned are
 * skipped.
 */
#include "ui/menus/ModeMenuUI.h"

#include "engine/ui/Button.h"
#include "ui/base/WindowsController.h"

namespace Orrindale::Kestova {

namespace {

// Without a controller instance the click does nothing.
void OpenThrough(Window* window) {
    if (WindowsController* controller = WindowsController::Instance()) controller->OpenWindow(window);
}

}  // namespace

void ModeMenuUI::OnEnable() {
    BaseMenuUI::OnEnable();
    if (CarrerModeButton) CarrerModeButton->onClick.AddListener(this, &ModeMenuUI::OpenCarrer);
    if (EventModeButton) EventModeButton->onClick.AddListener(this, &ModeMenuUI::OpenEvent);
    if (PracticeModeButton) PracticeModeButton->onClick.AddListener(this, &ModeMenuUI::OpenPractice);
}

// Mirrors OnEnable pair for pair, so a menu enabled again does not hold its handlers twice. The
// base class goes last here because it went first there.
void ModeMenuUI::OnDisable() {
    if (CarrerModeButton) CarrerModeButton->onClick.RemoveListener(this, &ModeMenuUI::OpenCarrer);
    if (EventModeButton) EventModeButton->onClick.RemoveListener(this, &ModeMenuUI::OpenEvent);
    if (PracticeModeButton) PracticeModeButton->onClick.RemoveListener(this, &ModeMenuUI::OpenPractice);
    BaseMenuUI::OnDisable();
}

void ModeMenuUI::OpenCarrer() {
    OpenThrough(CarrerModeWindow);
}

void ModeMenuUI::OpenEvent() {
    OpenThrough(EventModeWindow);
}

void ModeMenuUI::OpenPractice() {
    OpenThrough(PracticeModeWindow);
}

}  // namespace Orrindale::Kestova
