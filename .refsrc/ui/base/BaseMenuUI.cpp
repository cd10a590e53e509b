/*
 * Ties the optional buttons to the window controller for as long as the menu is enabled. Every
 * listener added on enable is removed on disable, so enabling the menu again doesn't make one
 * click open a window twice. Without a controller a click does nothing.
 */
#include "ui/base/BaseMenuUI.h"

#include "engine/ui/Button.h"
#include "ui/base/WindowsController.h"

namespace Orrindale::Kestova {

void BaseMenuUI::OnEnable() {
    WindowWithShowHideAnimators::OnEnable();
    if (SettingsButton) SettingsButton->onClick.AddListener(this, &BaseMenuUI::OpenSettings);
    if (ShopButton) ShopButton->onClick.AddListener(this, &BaseMenuUI::OpenShop);
}

// Undoes OnEnable in reverse: the listeners go first, the base window last.
void BaseMenuUI::OnDisable() {
    if (SettingsButton) SettingsButton->onClick.RemoveListener(this, &BaseMenuUI::OpenSettings);
    if (ShopButton) ShopButton->onClick.RemoveListener(this, &BaseMenuUI::OpenShop);
    WindowWithShowHideAnimators::OnDisable();
}

void BaseMenuUI::OpenSettings() {
    if (WindowsController* controller = WindowsController::Instance()) controller->OpenWindow(SettingsWindow);
}

void BaseMenuUI::OpenShop() {
    if (WindowsController* controller = WindowsController::Instance()) controller->OpenWindow(ShopWindow);
}

}  // namespace Orrindale::Kestova
