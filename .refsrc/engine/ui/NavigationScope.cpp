/*
 * Keeps a list of the enabled scopes and picks from it the one that has the keys. OnEnable and
 * OnDisable keep the list current; Current() chooses by canvas sort order, and Selectables() walks
 * the hierarchy afresh on each call, so neither result is cached.
 */
#include "engine/ui/NavigationScope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

std::vector<NavigationScope*>& Registry() {
    static std::vector<NavigationScope*> all;
    return all;
}

// An inactive object ends its whole branch, but one without a usable widget is still searched
// below. An object with both widgets is listed twice, button first.
void Collect(GameObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<RectTransform>() != nullptr) {
        if (Button* b = o.GetComponent<Button>(); b && b->enabled() && b->IsInteractable()) out.push_back(b);
        if (Toggle* t = o.GetComponent<Toggle>(); t && t->enabled() && t->IsInteractable()) out.push_back(t);
    }
    for (int i = 0; i < o.transform().childCount(); ++i)
        Collect(o.transform().GetChild(i)->gameObject(), out);
}

// The sort order of the canvas the scope is drawn on: its own object's or the nearest above.
int SortOrderOf(const NavigationScope& scope) {
    for (const Transform* t = &scope.transform(); t != nullptr; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->sortOrder;
    return 0;
}

}  // namespace

NavigationScope* NavigationScope::Current() {
    NavigationScope* best = nullptr;
    for (NavigationScope* s : Registry()) {
        if (!s->isActiveAndEnabled() || s->gameObject().IsBeingDestroyed()) continue;
        // With >=, the later entry in the list wins between equal sort orders.
        if (best == nullptr || SortOrderOf(*s) >= SortOrderOf(*best)) best = s;
    }
    return best;
}

std::vector<Component*> NavigationScope::Selectables() const {
    std::vector<Component*> out;
    Collect(gameObject(), out);
    return out;
}

void NavigationScope::OnEnable() {
    entry_.Join(Registry(), this);
}

void NavigationScope::OnDisable() {
    entry_.Leave();
}

}  // namespace engine
