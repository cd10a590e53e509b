/*
 * Lets the framework's settings class handle each change first, then records the new value as an
 * analytics user property.
 */
#include "ui/settings/GameSettingsUI.h"

#include <string>

#include "services/Analytics.h"

namespace Orrindale::Kestova::UI {

namespace {

const char* ControlName(ControlType type) {
    switch (type) {
        case ControlType::SteerWheel:
            return "SteerWheel";
        case ControlType::Accelerometr:
            return "Accelerometr";
        // Leaves the switch for the return at the end, which also answers for a value outside the
        // enum.
        case ControlType::Arrows:
            break;
    }
    return "Arrows";
}

}  // namespace

void SettingsUI::SetQuality(int level) {
    // The full name picks the base class, which shares this class's short name; an unqualified
    // call would recurse.
    Orrindale::Kestova::SettingsUI::SetQuality(level);
    Services::Analytics::GetInstance()->SetUserProperty("Quality", std::to_string(level));
}

void SettingsUI::OnControlChange(ControlType type) {
    Orrindale::Kestova::SettingsUI::OnControlChange(type);
    Services::Analytics::GetInstance()->SetUserProperty("Controls", ControlName(type));
}

}  // namespace Orrindale::Kestova::UI
