#pragma once
// Draws an on-screen control panel over the picture: every button under the panel's object as a
// rounded box with its name, brighter while held, and the panel's steering wheel (when it has one)
// turned by its angle. Input belongs to the buttons and the scheme; this only shows them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SteerWheelControlUI;

namespace kestova::scenes {

class ControlPanelView : public engine::Component {
    ENGINE_COMPONENT(ControlPanelView)
public:
    engine::Ref<SteerWheelControlUI> Wheel;

    void LateUpdate() override;
};

}  // namespace kestova::scenes
