#pragma once
// The root of a tree of widgets drawn over the 3D view. Canvases draw in ascending sortOrder
// (equal orders in the order they were enabled), later ones on top and first to be hit. The
// canvas' space is the screen in reference units: its CanvasScaler (on the same object) gives the
// pixels per unit, 1 without one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledListEntry.h"
#include "engine/math/Types.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortOrder = 0;

    // Pixels per reference unit for a screen of that size.
    float ScaleFactor(const Vector2& screen) const;

    // The enabled canvases, in drawing order.
    static std::vector<Canvas*> allCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledListEntry<Canvas> entry_;
};

}  // namespace engine
