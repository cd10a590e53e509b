/*
 * Connects the settings widgets to GameOptions in both directions. Start copies the stored
 * quality, scheme and mute state into the widgets and attaches listeners, which later write the
 * player's choices back. GameOptions holds the state and the window keeps no copy, so the scheme
 * buttons are redrawn from it after each change. A widget that is not set is skipped.
 */
#include "ui/settings/SettingsUI.h"

#include "car/input/GameOptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "ui/base/SoundControllerInUI.h"

namespace Orrindale::Kestova {

void SettingsUI::OnEnable() {
    BaseMenuUI::OnEnable();
    // The window is the settings: its own way to them (and to the shop) stays out of sight.
    if (SettingsButton) SettingsButton->gameObject().SetActive(false);
    if (ShopButton) ShopButton->gameObject().SetActive(false);
}

// Undoes the hiding done in OnEnable, so both buttons come back whenever this window is disabled.
void SettingsUI::OnDisable() {
    BaseMenuUI::OnDisable();
    if (SettingsButton) SettingsButton->gameObject().SetActive(true);
    if (ShopButton) ShopButton->gameObject().SetActive(true);
}

void SettingsUI::Start() {
    InitQuality();
    InitControls();
    InitSound();
}

void SettingsUI::InitQuality() {
    if (!QualityDropDown) return;
    QualityDropDown->options = engine::QualitySettings::names();
    // The options go in first because the value is an index into them; false keeps the change from
    // notifying listeners.
    QualityDropDown->SetValue(GameOptions::CurrentQuality(), false);
    // Drops every listener on the drop-down, whoever added it; InitControls removes only this
    // window's own.
    QualityDropDown->onValueChanged.RemoveAllListeners();
    QualityDropDown->onValueChanged.AddListener(this, "PlayClick", [this](int) { PlayClick(); });
    QualityDropDown->onValueChanged.AddListener(this, "SetQuality", [this](int level) { SetQuality(level); });
}

void SettingsUI::InitControls() {
    struct Scheme {
        engine::Ref<engine::Button>& button;
        ControlType type;
    };
    for (const Scheme& s : {Scheme{ArrowsControlButton, ControlType::Arrows},
                            Scheme{SteerWheelControlButton, ControlType::SteerWheel},
                            Scheme{AccelerometrControlButton, ControlType::Accelerometr}}) {
        if (!s.button) continue;
        // Copied out because the listener outlives the loop: capturing s would leave it pointing
        // into a temporary list.
        const ControlType type = s.type;
        s.button->onClick.RemoveListener(this, "OnControlChange");
        s.button->onClick.AddListener(this, "OnControlChange", [this, type] { OnControlChange(type); });
    }
    UpdateControlButtons();
}

void SettingsUI::InitSound() {
    if (!MuteSoundToogle) return;
    MuteSoundToogle->SetIsOn(GameOptions::SoundIsMute(), false);
    MuteSoundToogle->onValueChanged.RemoveAllListeners();
    MuteSoundToogle->onValueChanged.AddListener(this, "PlayClick", [this](bool) { PlayClick(); });
    // The lambda needs nothing from the window; this serves only as the listener's owner.
    MuteSoundToogle->onValueChanged.AddListener(this, "SetSoundIsMute",
                                                [](bool mute) { GameOptions::SetSoundIsMute(mute); });
}

void SettingsUI::SetQuality(int level) {
    GameOptions::SetCurrentQuality(level);
}

// The option is stored before the buttons are refreshed, since UpdateControlButtons reads it back.
// Going from Arrows to SteerWheel frees the Arrows button and locks the SteerWheel one.
void SettingsUI::OnControlChange(ControlType type) {
    GameOptions::SetCurrentControl(type);
    UpdateControlButtons();
}

void SettingsUI::UpdateControlButtons() {
    const ControlType current = GameOptions::CurrentControl();
    if (ArrowsControlButton) ArrowsControlButton->interactable = current != ControlType::Arrows;
    if (SteerWheelControlButton) SteerWheelControlButton->interactable = current != ControlType::SteerWheel;
    if (AccelerometrControlButton)
        AccelerometrControlButton->interactable = current != ControlType::Accelerometr;
}

void SettingsUI::PlayClick() {
    SoundControllerInUI::PlayAudioClip(ClickClip);
}

}  // namespace Orrindale::Kestova
