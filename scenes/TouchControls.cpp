/*
 * Builds one root object with a canvas and three panels below it, one per control type. Each panel
 * gets its control component, its buttons and a view, and is switched on only when everything is
 * wired. Sizes are multiples of one unit taken from the screen, and the three panels share one
 * pedal layout, so the pedals stay put when the player changes scheme.
 */
#include "scenes/TouchControls.h"

#include <string>

#include "car/input/AccelerometerControlUI.h"
#include "car/input/ArrowsControlUI.h"
#include "car/input/CustomButton.h"
#include "car/input/SteerWheelControlUI.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "scenes/ControlPanelView.h"

namespace kestova::scenes {

namespace {

using engine::GameObject;
using engine::Rect;

// The button becomes a child of the panel, so it is shown and hidden with it. Callers keep the
// returned component's address in the control component.
CustomButton& Button(GameObject& panel, const std::string& name, const Rect& rect) {
    GameObject& object = GameObject::Create(name, &panel.transform());
    auto& button = object.AddComponent<CustomButton>();
    button.SetScreenRect(rect);
    return button;
}

// Pedals and handbrake sit at the right-hand edge, where the right thumb rests.
struct Pedals {
    Rect gas, brake, handbrake;
};

// On a 1400 by 700 screen u is 100: gas spans x 1240 to 1370, leaving 30 to the edge, and brake
// spans 1090 to 1220. The handbrake shares the brake's column and starts at y 165, past the
// brake's end at 145.
Pedals PedalLayout(float w, float u) {
    return {Rect(w - 1.6f * u, 0.35f * u, 1.3f * u, 1.6f * u),
            Rect(w - 3.1f * u, 0.35f * u, 1.3f * u, 1.1f * u),
            Rect(w - 3.1f * u, 1.65f * u, 1.3f * u, 0.9f * u)};
}

GameObject& Panel(GameObject& root, const char* name) {
    GameObject& panel = GameObject::Create(name, &root.transform());
    panel.SetActive(false);  // wired before it wakes, so its first look at the option finds it complete
    return panel;
}

}  // namespace

GameObject& TouchControls::Build() {
    const float w = static_cast<float>(engine::Screen::width());
    // The shorter side sets the unit, so buttons keep their size in portrait and landscape.
    const float u = std::min(w, static_cast<float>(engine::Screen::height())) / 7.0f;  // a thumb's button
    const Pedals pedals = PedalLayout(w, u);
    GameObject& root = GameObject::Create(kObjectName);
    // The buttons are widgets on the UI's hit test, laid out in pixels: a canvas without a scaler.
    root.AddComponent<engine::Canvas>();

    GameObject& arrowsPanel = Panel(root, "Arrows");
    auto& arrows = arrowsPanel.AddComponent<ArrowsControlUI>();
    arrows.ShowControlType = ControlType::Arrows;
    // With u at 100 the arrows span x 30 to 160 and 180 to 310, leaving a gap of 20 between them.
    arrows.TurnLeftButton = &Button(arrowsPanel, "Left", Rect(0.3f * u, 0.35f * u, 1.3f * u, 1.3f * u));
    arrows.TurnRigthButton = &Button(arrowsPanel, "Right", Rect(1.8f * u, 0.35f * u, 1.3f * u, 1.3f * u));
    arrows.AccelerationButton = &Button(arrowsPanel, "Gas", pedals.gas);
    arrows.DecelerationButton = &Button(arrowsPanel, "Brake", pedals.brake);
    arrows.HandbrakeButton = &Button(arrowsPanel, "Handbrake", pedals.handbrake);
    arrowsPanel.AddComponent<ControlPanelView>();

    GameObject& wheelPanel = Panel(root, "Steering wheel");
    auto& wheel = wheelPanel.AddComponent<SteerWheelControlUI>();
    wheel.ShowControlType = ControlType::SteerWheel;
    wheel.SteerWheelButton = &Button(wheelPanel, "Wheel", Rect(0.3f * u, 0.3f * u, 2.6f * u, 2.6f * u));
    wheel.AccelerationButton = &Button(wheelPanel, "Gas", pedals.gas);
    wheel.DecelerationButton = &Button(wheelPanel, "Brake", pedals.brake);
    wheel.HandbrakeButton = &Button(wheelPanel, "Handbrake", pedals.handbrake);
    // Only this view is given a wheel.
    wheelPanel.AddComponent<ControlPanelView>().Wheel = &wheel;

    GameObject& tiltPanel = Panel(root, "Tilt");
    auto& tilt = tiltPanel.AddComponent<AccelerometerControlUI>();
    tilt.ShowControlType = ControlType::Accelerometr;
    tilt.AccelerationButton = &Button(tiltPanel, "Gas", pedals.gas);
    tilt.DecelerationButton = &Button(tiltPanel, "Brake", pedals.brake);
    tilt.HandbrakeButton = &Button(tiltPanel, "Handbrake", pedals.handbrake);
    // A child of the tilt panel, so it can show only while that panel does.
    GameObject& unsupported = GameObject::Create("No tilt sensor", &tiltPanel.transform());
    tilt.AccelerometerNotSupportObject = &unsupported;
    tiltPanel.AddComponent<ControlPanelView>();

    arrowsPanel.SetActive(true);
    wheelPanel.SetActive(true);
    tiltPanel.SetActive(true);
    return root;
}

}  // namespace kestova::scenes
