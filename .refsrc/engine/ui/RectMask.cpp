/*
 * Works out the visible rectangle by climbing from an object's parent to the root and narrowing
 * the result at each enabled mask that has a rect transform. Shows() tests a point against that
 * same rectangle, edges included.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Rect> RectMask::ClipOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& above = t->gameObject();
        const RectMask* mask = above.GetComponent<RectMask>();
        const RectTransform* rect = above.GetComponent<RectTransform>();
        if (mask == nullptr || !mask->enabled() || rect == nullptr) continue;
        const Rect r = rect->ScreenRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->XMin(), r.XMin()), y0 = std::max(clip->YMin(), r.YMin());
        const float x1 = std::min(clip->XMax(), r.XMax()), y1 = std::min(clip->YMax(), r.YMax());
        // Masks that don't overlap give an empty rectangle, not an inverted one: spans 0 to 100
        // and 150 to 200 give x0 = 150 and x1 = 100, so the right edge becomes 150.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    return clip;
}

bool RectMask::Shows(const GameObject& object, const Vector2& point) {
    const std::optional<Rect> clip = ClipOf(object);
    return !clip || (point.x >= clip->XMin() && point.x <= clip->XMax() && point.y >= clip->YMin() &&
                     point.y <= clip->YMax());
}

}  // namespace engine
