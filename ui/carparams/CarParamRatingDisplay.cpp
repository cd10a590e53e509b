/*
 * Formats the rating into the text; while no text is set, the update is dropped.
 */
#include "ui/carparams/CarParamRatingDisplay.h"

#include "engine/ui/Text.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

void CarParamRatingDisplay::UpdateUI(float value) {
    if (Rating) Rating->text = StringFormat::Rating(value);
}

}  // namespace Orrindale::Kestova
