/*
 * Keeps a process-wide list of enabled canvases and finds the pixel scale of a canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

float Canvas::ScaleFactor(const Vector2& screen) const {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFactor(screen) : 1.0f;
}

void Canvas::OnEnable() {
    entry_.Join(Registry(), this);
}

void Canvas::OnDisable() {
    entry_.Leave();
}

// Returns a copy, so enabling or disabling a canvas while looping over the result does not disturb
// the loop.
std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && !c->gameObject().IsBeingDestroyed()) out.push_back(c);
    // A plain sort could reorder canvases of equal sortOrder; the stable one keeps their registry
    // order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine
