#pragma once
// A menu window with an optional settings button and shop button; while the window is enabled they
// open SettingsWindow and ShopWindow through the window controller.
#include "engine/core/Ref.h"
#include "ui/base/WindowWithShowHideAnimators.h"

namespace engine {
class Button;
}

namespace Orrindale::Kestova {

class BaseMenuUI : public WindowWithShowHideAnimators {
    ENGINE_COMPONENT(BaseMenuUI)
public:
    engine::Ref<engine::Button> SettingsButton;
    engine::Ref<engine::Button> ShopButton;
    engine::Ref<Window> SettingsWindow;
    engine::Ref<Window> ShopWindow;

    void OnEnable() override;
    void OnDisable() override;

    void OpenSettings();
    void OpenShop();
};

}  // namespace Orrindale::Kestova
