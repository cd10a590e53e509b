#pragma once
// The settings window's content, for every window that shows the settings (the main menu's and the
// pause menu's): a row each for the graphics quality (a drop-down), the control scheme (one button
// per scheme, the current one lit) and the sound (a toggle that mutes it) in two rows, wired into the
// window's SettingsUI. Object names are the window's field names: "QualityDropDown", "ArrowsControlButton",
// "SteerWheelControlButton", "AccelerometrControlButton", "MuteSoundToogle".
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace Orrindale::Kestova::UI {

class SettingsUI;

class SettingsScreen {
public:
    // The rows' area, in reference units; `Build` centres it on `parent`.
    static constexpr engine::Vector2 kSize{880.0f, 264.0f};

    // Adds the rows under `parent` and hands their widgets to `window`, with the interface's
    // click as its ClickClip.
    static void Build(SettingsUI& window, engine::GameObject& parent);
    // A window object of its own: the window component on `object`, the rows on it.
    static SettingsUI& Add(engine::GameObject& object);
};

}  // namespace Orrindale::Kestova::UI
