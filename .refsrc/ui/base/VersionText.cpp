/*
 * Writes the application's version into the label once at start, and does nothing when no label is
 * set.
 */
#include "ui/base/VersionText.h"

#include "core/NumberFormat.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"

namespace Orrindale::Kestova {

void VersionText::Start() {
    if (m_VersionText)
        m_VersionText->text =
            NumberFormat::Composite("{0}: {1}", {"Demo version", engine::Application::version()});
}

}  // namespace Orrindale::Kestova
