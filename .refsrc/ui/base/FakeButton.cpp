/*
 * Copies the real button's state into the background colour at each fixed step; a missing button
 * counts as disabled.
 */
#include "ui/base/FakeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Orrindale::Kestova {

void FakeButton::FixedUpdate() {
    if (!Background) return;
    const bool interactable = ParentButton && ParentButton->IsInteractable();
    Background->color = interactable ? NormalColor : DisabledColor;
}

}  // namespace Orrindale::Kestova
