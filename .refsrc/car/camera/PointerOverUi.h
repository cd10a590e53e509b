#pragma once
// Whether a screen point lies on the user interface, so that a press there is not a drag of the
// camera. The interface layer provides it as a service on the engine; without one no point does.
#include "engine/math/Types.h"

class PointerOverUi {
public:
    virtual ~PointerOverUi() = default;
    // `screenPoint` in pixels, as the input reports pointers and touches.
    virtual bool IsOverUi(engine::Vector2 screenPoint) const = 0;

    // Asks the provided one; false without one.
    static bool At(engine::Vector2 screenPoint);
};
