#pragma once
// The showroom turntable: turns its object slowly about the up axis, and by hand while the first
// touch drags across the screen (unless the touch began on the user interface).
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class CameraRotator : public engine::Component {
    ENGINE_COMPONENT(CameraRotator)
public:
    float AutoSpeed = 10.0f;  // degrees per second
    float TouchSpeed = 0.2f;  // degrees per pixel of horizontal drag
    bool ManuallyRotating = false;

    // Whether a screen point (pixels) lies on the user interface; set by the interface layer.
    // Without one no point does.
    static inline std::function<bool(engine::Vector2)> PointerOverUi;

protected:
    void Update() override;
};
