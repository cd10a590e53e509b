#pragma once
// The main menu's first window: Continue opens NextWindow, the shop advert button opens the shop
// as the shop button does, and Quit ends the application.
#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

namespace Orrindale::Kestova {

class MainMenuUI : public BaseMenuUI {
    ENGINE_COMPONENT(MainMenuUI)
public:
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> ShopAdvert;
    engine::Ref<Window> NextWindow;

    void OnEnable() override;
    void OnDisable() override;

    void OpenNext();
    void Quit();
};

}  // namespace Orrindale::Kestova
