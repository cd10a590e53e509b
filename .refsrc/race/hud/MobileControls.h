#pragma once
// The on-screen controls of the player's car, on a canvas of their own: the three schemes of the
// control option, each a panel that shows only while it is the player's choice and only on a
// phone (or with --touch): arrow buttons, a steering wheel turned by the finger, and tilt steering
// with its notice for a device that cannot tilt, each with gas, brake and handbrake. The buttons
// are the schemes' CustomButtons, so several fingers hold several buttons at once. The pause menu
// hides the whole object while the game stands paused.
//
// Placed for the thumbs: steering at the bottom-left corner, the pedals and the handbrake at the
// bottom-right, the middle of the lower half left clear for the car.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomButton;
class SteerWheelControlUI;

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class MobileControls : public engine::Component {
    ENGINE_COMPONENT(MobileControls)
public:
    static constexpr const char* kObjectName = "Mobile Controls";
    static constexpr int kSortOrder = 10;  // over the HUD, under the pause menu

    struct ButtonLook {
        engine::Ref<CustomButton> button;
        engine::Ref<engine::Image> face;
    };
    std::vector<ButtonLook> Looks;
    engine::Ref<SteerWheelControlUI> Wheel;
    engine::Ref<engine::RectTransform> WheelGraphic;  // turned with the wheel

    // Builds the canvas and the three panels; call while a scene is built, before it wakes.
    static MobileControls& Build();

    // A held button lights up in the accent colour; the wheel's graphic turns with the wheel.
    void LateUpdate() override;
};
