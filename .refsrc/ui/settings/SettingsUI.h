#pragma once
// The settings window: graphics quality from a drop-down, the control scheme from one button per
// scheme (the current scheme's button cannot be pressed) and sound on or off from a toggle. Every
// choice goes straight into the game options, which store it and tell whoever depends on it.
//
// The three groups are filled on the window's first frame, without telling any listener, so
// opening the window changes nothing; the drop-down's and the toggle's listeners are rebuilt then,
// once, so reopening never adds a second one.
#include <memory>

#include "car/input/ControlType.h"
#include "engine/core/Ref.h"
#include "ui/base/BaseMenuUI.h"

namespace engine {
class AudioClip;
class Button;
class Dropdown;
class Toggle;
}  // namespace engine

namespace Orrindale::Kestova {

class SettingsUI : public BaseMenuUI {
    ENGINE_COMPONENT(SettingsUI)
public:
    std::shared_ptr<engine::AudioClip> ClickClip;
    engine::Ref<engine::Dropdown> QualityDropDown;
    engine::Ref<engine::Button> ArrowsControlButton;
    engine::Ref<engine::Button> SteerWheelControlButton;
    engine::Ref<engine::Button> AccelerometrControlButton;
    engine::Ref<engine::Toggle> MuteSoundToogle;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    virtual void SetQuality(int level);
    virtual void OnControlChange(ControlType type);

    // Each scheme's button is interactable exactly when it is not the current scheme.
    void UpdateControlButtons();

private:
    void InitQuality();
    void InitControls();
    void InitSound();
    void PlayClick();
};

}  // namespace Orrindale::Kestova
