/*
 * Extends the base menu with a continue button, a second button into the shop and a way to quit.
 * ShopAdvert shares the inherited OpenShop handler with ShopButton, so both open the same window.
 * The base is enabled first and disabled last, around this class's own listeners.
 */
#include "ui/base/MainMenuUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "ui/base/WindowsController.h"

namespace Orrindale::Kestova {

void MainMenuUI::OnEnable() {
    BaseMenuUI::OnEnable();
    if (ContinueButton) ContinueButton->onClick.AddListener(this, &MainMenuUI::OpenNext);
    if (ShopAdvert) ShopAdvert->onClick.AddListener(this, &MainMenuUI::OpenShop);
}

void MainMenuUI::OnDisable() {
    if (ContinueButton) ContinueButton->onClick.RemoveListener(this, &MainMenuUI::OpenNext);
    if (ShopAdvert) ShopAdvert->onClick.RemoveListener(this, &MainMenuUI::OpenShop);
    BaseMenuUI::OnDisable();
}

void MainMenuUI::OpenNext() {
    if (WindowsController* controller = WindowsController::Instance()) controller->OpenWindow(NextWindow);
}

void MainMenuUI::Quit() {
    engine::Engine::Current().RequestQuit();
}

}  // namespace Orrindale::Kestova
