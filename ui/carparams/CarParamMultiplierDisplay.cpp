/*
 * Formats the multiplier into the text; while no text is set, the update is dropped.
 */
#include "ui/carparams/CarParamMultiplierDisplay.h"

#include "engine/ui/Text.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

void CarParamMultiplierDisplay::UpdateUI(float value) {
    if (Multiplier) Multiplier->text = StringFormat::TrackMultiplier(value);
}

}  // namespace Orrindale::Kestova
