#pragma once
// The game's settings window: the framework's, reporting each new quality level ("Quality", its
// number) and control scheme ("Controls", its name) to analytics as user properties.
#include "ui/settings/SettingsUI.h"

namespace Orrindale::Kestova::UI {

class SettingsUI : public Orrindale::Kestova::SettingsUI {
    ENGINE_COMPONENT(SettingsUI)
public:
    void SetQuality(int level) override;
    void OnControlChange(ControlType type) override;
};

}  // namespace Orrindale::Kestova::UI
