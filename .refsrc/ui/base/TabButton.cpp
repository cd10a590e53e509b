/*
 * Recolours a tab for its active or inactive look, skipping whichever of background and text is
 * not assigned.
 */
#include "ui/base/TabButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orrindale::Kestova {

void TabButton::On() {
    if (Background) Background->color = ActiveBackground;
    if (Text) Text->color = ActiveText;
}

void TabButton::Off() {
    if (Background) Background->color = InactiveBackground;
    if (Text) Text->color = InactiveText;
}

}  // namespace Orrindale::Kestova
