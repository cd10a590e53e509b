#pragma once
// Small helpers of the interface.
namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Orrindale::Kestova::UI {

class Utils {
public:
    // Scrolls `scroll` sideways so that the centre of `focus` (inside its content) comes as near the
    // viewport's centre as the content allows: (focus centre - viewport width / 2) / (content
    // width - viewport width), the focus measured from the content's left edge, clamped to 0..1.
    // Content no wider than the viewport scrolls to 0.
    static void ScrollToCenter(engine::ScrollRect& scroll, const engine::RectTransform& focus);
};

}  // namespace Orrindale::Kestova::UI
