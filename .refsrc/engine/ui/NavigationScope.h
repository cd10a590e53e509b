#pragma once
// Marks an open window or popup for the keyboard and the pad: while one is active, the arrow keys
// or the d-pad move the selection among its interactable buttons and toggles (to the nearest one
// that way on the screen), and Enter or the pad's South button (A) presses the selected one. With
// several open, the one on the topmost canvas (the last opened among equals) has the keys. The
// first key only selects `firstSelected` (or the first widget in the hierarchy) when nothing is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/core/Ref.h"

namespace engine {

class NavigationScope : public Component {
    ENGINE_COMPONENT(NavigationScope)
public:
    Ref<Component> firstSelected;

    // The scope with the keys now, or null.
    static NavigationScope* Current();
    // Its interactable buttons and toggles, in hierarchy order.
    std::vector<Component*> Selectables() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledListEntry<NavigationScope> entry_;
};

}  // namespace engine
