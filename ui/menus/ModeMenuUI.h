#pragma once
// The mode window: career, events and practice, each button opening its window through the window
// controller. The buttons are listened to only while the window is enabled.
#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

namespace Orrindale::Kestova {

class ModeMenuUI : public BaseMenuUI {
    ENGINE_COMPONENT(ModeMenuUI)
public:
    engine::Ref<engine::Button> CarrerModeButton;
    engine::Ref<Window> CarrerModeWindow;
    engine::Ref<engine::Button> EventModeButton;
    engine::Ref<Window> EventModeWindow;
    engine::Ref<engine::Button> PracticeModeButton;
    engine::Ref<Window> PracticeModeWindow;

    void OnEnable() override;
    void OnDisable() override;

    void OpenCarrer();
    void OpenEvent();
    void OpenPractice();
};

}  // namespace Orrindale::Kestova
