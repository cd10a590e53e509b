#pragma once
// An on-screen button that reports whether it is held. It is a widget on the UI's hit test: a
// pointer (a finger, or the left mouse button) that goes down on it, with nothing above it there,
// presses it, and it stays pressed until that pointer lifts, wherever it has moved. Its rectangle is
// given in screen pixels; the button keeps a rect transform and an invisible hit area to match, so
// it has to sit under a canvas without a scaler. Drawing belongs to the scheme's panel view.
#include <functional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerTarget.h"

struct PointerEvent {
    int pointerId = 0;  // the finger id, or kMousePointer
    engine::Vector2 position{0.0f};
};

class CustomButton : public engine::PointerTarget {
    ENGINE_COMPONENT(CustomButton)
public:
    static constexpr int kMousePointer = -1;  // as the UI system numbers the mouse
    // Runs before the control schemes so they see this frame's presses.
    static constexpr int kExecutionOrder = -200;

    // Where it lies on the screen now: pixels, origin bottom-left, as touches report.
    engine::Rect ScreenRect() const;
    // Anchors it at the canvas' bottom-left corner at `rect`, in the canvas' units.
    void SetScreenRect(const engine::Rect& rect);

    bool ButtonIsPressed() const { return pressed_; }
    engine::Vector2 Center() const { return ScreenRect().Center(); }

    std::vector<std::function<void(const PointerEvent&)>> PointerDown;
    std::vector<std::function<void(const PointerEvent&)>> PointerUp;

    void Awake() override;
    // A button that is hidden while held lets go, so a scheme switched off mid-press stops steering.
    void OnDisable() override;

    void OnPointerDown(int pointerId, const engine::Vector2& position) override;
    void OnPointerDrag(int pointerId, const engine::Vector2& position) override;
    void OnPointerUp(int pointerId, const engine::Vector2& position) override;
    void OnPointerCancel(int pointerId) override { OnPointerUp(pointerId, lastPosition_); }

private:
    void Press(const PointerEvent& e);
    void Release(const PointerEvent& e);

    bool pressed_ = false;
    int pointerId_ = 0;
    engine::Vector2 lastPosition_{0.0f};
};
