/*
 * Works out from on-screen rectangles how far a scroll view must move sideways to centre one item,
 * and leaves the vertical position as it was.
 */
#include "ui/base/Utils.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Orrindale::Kestova::UI {

void Utils::ScrollToCenter(engine::ScrollRect& scroll, const engine::RectTransform& focus) {
    const engine::RectTransform* content = scroll.content.get();
    const auto* viewport = scroll.gameObject().GetComponent<engine::RectTransform>();
    if (content == nullptr || viewport == nullptr) return;
    // All in screen pixels; the content's left edge stands for its origin whatever the scroll.
    const engine::Rect contentRect = content->ScreenRect();
    const engine::Rect focusRect = focus.ScreenRect();
    const float viewportWidth = viewport->ScreenRect().width;
    const float range = contentRect.width - viewportWidth;
    float position = 0.0f;
    // Content as wide as the viewport would otherwise lead to a division by zero.
    if (range > 0.0f) {
        const float focusCentre = focusRect.x + focusRect.width * 0.5f - contentRect.x;
        // With content 1000 wide, a viewport of 400 and a focus centre at 500, this gives (500 -
        // 200) / 600 = 0.5. A centre at 100 gives a negative value, clamped to 0.
        position = std::clamp((focusCentre - viewportWidth * 0.5f) / range, 0.0f, 1.0f);
    }
    engine::Vector2 normalised = scroll.normalizedPosition();
    normalised.x = position;
    scroll.SetNormalizedPosition(normalised);
}

}  // namespace Orrindale::Kestova::UI
