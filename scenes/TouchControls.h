#pragma once
// The on-screen control schemes of the player's car: arrow buttons, a steering wheel, and tilt
// steering, each with its pedals and handbrake, laid out for the screen at build time. Every panel
// stands for one control type and shows only while that type is the player's option; all of them
// hide on desktop, which drives with the keyboard (kestova --touch acts as a phone and shows them).
// Each panel draws its buttons itself through a ControlPanelView.
namespace engine {
class GameObject;
}

namespace kestova::scenes {

class TouchControls {
public:
    static constexpr const char* kObjectName = "Touch controls";
    // Builds the three panels under one object; call once per scene, before it wakes.
    static engine::GameObject& Build();
};

}  // namespace kestova::scenes
