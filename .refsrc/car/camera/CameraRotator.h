#pragma once
// The showroom turntable: turns its object slowly about the up axis, and by hand while the first
// touch drags across the screen (unless the touch began on the user interface).
#include "engine/core/Component.h"
#include "engine/math/Types.h"

class CameraRotator : public engine::Component {
    ENGINE_COMPONENT(CameraRotator)
public:
    float AutoSpeed = 10.0f;  // degrees per second
    float TouchSpeed = 0.2f;  // degrees per pixel of horizontal drag
    bool ManuallyRotating = false;

protected:
    void Update() override;
};
