/*
 * Watches the UI selection and scrolls a list sideways when the selected tile is cut off. It acts
 * only when the selection changes, so a list dragged away afterwards is not pulled back.
 */
#include "ui/menus/ScrollSelectionIntoView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "ui/base/Utils.h"

namespace Orrindale::Kestova {

void ScrollSelectionIntoView::LateUpdate() {
    const engine::UISystem* ui = engine::UISystem::Current();
    engine::Component* selected = ui != nullptr ? ui->selected() : nullptr;
    if (selected == last_.get()) return;
    // Stored before the checks below, so a selection outside the list is examined once, not on
    // each frame.
    last_ = selected;
    if (selected == nullptr || !Scroll || !Scroll->content) return;
    // The tile: the ancestor of the selection that sits right under the content.
    const engine::Transform* content = &Scroll->content->gameObject().transform();
    const engine::Transform* at = &selected->gameObject().transform();
    while (at != nullptr && at->parent() != content) at = at->parent();
    // The climb ran past the root: the selection is not inside this list's content.
    if (at == nullptr) return;
    const auto* tile = at->gameObject().GetComponent<engine::RectTransform>();
    const auto* viewport = Scroll->gameObject().GetComponent<engine::RectTransform>();
    if (tile == nullptr || viewport == nullptr) return;
    const engine::Rect shown = viewport->ScreenRect(), rect = tile->ScreenRect();
    // Only the horizontal edges count. In a viewport from 0 to 200, a tile from 90 to 210 scrolls
    // and one from 80 to 200 does not.
    if (rect.XMin() >= shown.XMin() && rect.XMax() <= shown.XMax()) return;
    UI::Utils::ScrollToCenter(*Scroll, *tile);
}

}  // namespace Orrindale::Kestova
