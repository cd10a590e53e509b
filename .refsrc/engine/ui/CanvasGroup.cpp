/*
 * Works out what the canvas groups on an object and its ancestors do to it, and registers the
 * alpha as an animatable property. The three queries share one upward walk and differ only in how
 * they combine the groups.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Calls visit(group) for each enabled group from the object up, until one ignores its parents.
template <class Visit>
void Walk(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // Tested first, so a disabled group has no effect, not even through its
            // ignoreParentGroups.
            if (!g->enabled()) continue;
            visit(*g);
            // The group that stops the walk has already been visited and counts; later groups on
            // the same object are skipped along with the parents.
            if (g->ignoreParentGroups) return;
        }
    }
}
// The constant exists so that its initialiser runs the registration.
const bool kAnimatedAlpha = [] {
    AnimatedProperties::Register("CanvasGroup.alpha", {1,
                                                       [](GameObject& o, float* v) {
                                                           const CanvasGroup* g =
                                                               o.GetComponent<CanvasGroup>();
                                                           if (g) v[0] = g->alpha;
                                                           // False tells that the object has no group, and v[0]
                                                           // is then left unwritten.
                                                           return g != nullptr;
                                                       },
                                                       [](GameObject& o, const float* v) {
                                                           if (CanvasGroup* g = o.GetComponent<CanvasGroup>())
                                                               g->alpha = v[0];
                                                       }});
    return true;
}();

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Clamped per group, so an alpha of 2 counts as 1 and cannot cancel a parent's 0.5.
    Walk(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool on = true;
    Walk(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool on = true;
    Walk(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
