/*
 * Copies values into the button's widgets, leaving out a widget that is not assigned. An empty
 * value hides the widget's whole object and a later one brings it back; SetIcon only records the
 * name and toggles visibility.
 */
#include "meta/unlocks/UnlockButton.h"

#include "engine/core/GameObject.h"

namespace Orrindale::Kestova {

namespace {

void ShowText(engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    text->gameObject().SetActive(!value.empty());
}

}  // namespace

void UnlockButton::SetInteractable(bool interactable) {
    if (Button) Button->interactable = interactable;
}

void UnlockButton::SetPrefix(const std::string& prefix) {
    ShowText(Prefix.get(), prefix);
}

void UnlockButton::SetIcon(const std::string& icon) {
    icon_ = icon;
    if (Icon) Icon->gameObject().SetActive(!icon.empty());
}

void UnlockButton::SetLabel(const std::string& label) {
    ShowText(Label.get(), label);
}

}  // namespace Orrindale::Kestova
