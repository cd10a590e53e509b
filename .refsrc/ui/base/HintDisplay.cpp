/*
 * Writes one hint from the shared database into the text on every enable. Without a database it
 * logs an error and leaves the text alone.
 */
#include "ui/base/HintDisplay.h"

#include "core/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/base/Hints.h"

namespace Orrindale::Kestova {

void HintDisplay::CheckDependencies() {
    IsAssigned(Display, "Display");
    IsAssigned(Database, "Database");
}

void HintDisplay::OnEnable() {
    if (!Database) {
        engine::Log::Error("HintDisplay has no hints to show.");
        return;
    }
    // The hint is drawn even without a Display, so the shared queue moves on either way.
    const std::string hint = Database->NextHint();
    if (Display) Display->text = NumberFormat::Composite(Format, {hint});
}

}  // namespace Orrindale::Kestova
