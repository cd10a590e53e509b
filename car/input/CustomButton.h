#pragma once
// An on-screen button that reports whether it is held. It takes the touches and the left mouse
// button: a pointer that goes down inside the button's screen rectangle presses it, and the button
// stays pressed until that pointer lifts, wherever it has moved. Drawing belongs to the UI layer;
// this component is the button's input logic over a plain rectangle in screen pixels.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"

struct PointerEvent {
    int pointerId = 0;  // the finger id, or kMousePointer
    engine::Vector2 position{0.0f};
};

class CustomButton : public engine::Component {
    ENGINE_COMPONENT(CustomButton)
public:
    static constexpr int kMousePointer = -1;
    // Runs before the control schemes so they see this frame's presses.
    static constexpr int kExecutionOrder = -200;

    engine::Rect ScreenRect;  // pixels, origin bottom-left, as touches report

    bool ButtonIsPressed() const { return pressed_; }
    engine::Vector2 Center() const { return ScreenRect.Center(); }

    std::vector<std::function<void(const PointerEvent&)>> PointerDown;
    std::vector<std::function<void(const PointerEvent&)>> PointerUp;

    void Awake() override;
    void Update() override;
    // A button that is hidden while held lets go, so a scheme switched off mid-press stops steering.
    void OnDisable() override;

private:
    void Press(const PointerEvent& e);
    void Release(const PointerEvent& e);

    bool pressed_ = false;
    int pointerId_ = 0;
    engine::Vector2 lastPosition_{0.0f};
};
