#pragma once
// Keeps what the keyboard or pad selected inside a sideways list on screen: when the selection moves
// to a widget in the list's content whose tile sticks out of the viewport, the list scrolls to
// centre that tile (the content's direct child holding the selection).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ScrollRect;
}

namespace Orrindale::Kestova {

class ScrollSelectionIntoView : public engine::Component {
    ENGINE_COMPONENT(ScrollSelectionIntoView)
public:
    engine::Ref<engine::ScrollRect> Scroll;

    void LateUpdate() override;

private:
    engine::Ref<engine::Component> last_;
};

}  // namespace Orrindale::Kestova
