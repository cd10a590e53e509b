/*
 * Copies the preferred size of an object's layout group into its rect, on the axes set to follow
 * it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    const LayoutGroup* group = gameObject().GetComponent<LayoutGroup>();
    // Without a rect or an enabled layout group the size stays as it was.
    if (rect == nullptr || group == nullptr || !group->enabled()) return;
    const Vector2 size = group->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize) rect->sizeDelta.x = size.x;
    if (verticalFit == FitMode::PreferredSize) rect->sizeDelta.y = size.y;
}

}  // namespace engine
